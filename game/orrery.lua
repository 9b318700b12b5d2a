-- The orrery on its pedestal: a turning sun, three planets on golden arms,
-- their orbits drawn with 3D lines, and moons. Sun, planets, the ring and the
-- first moon are meshes that move by their pos and rot; the other two moons
-- are instances: second drawings of the moon mesh with their own position
-- and size. A point light sits in the sun for the renderer to light by.

orrery = {centre = {0, 18, 0}}

local planets = {
	{name = "ember", radius = 1.6, orbit = 13, period = 9, height = 0, colour = {0.95, 0.45, 0.30}},
	{name = "tide", radius = 2.4, orbit = 22, period = 16, height = -1, colour = {0.30, 0.60, 0.95}},
	{name = "gale", radius = 3.2, orbit = 33, period = 26, height = 1.5, colour = {0.55, 0.85, 0.50}},
}
orrery.planets = planets

-- One circle of 3D lines: each line starts at pos and runs along scale.
local function orbitLines(planet)
	local c, steps = orrery.centre, 48
	for k = 0, steps - 1 do
		local a0, a1 = 2 * math.pi * k / steps, 2 * math.pi * (k + 1) / steps
		local name = planet.name .. "Orbit" .. k
		level.add(name, "line")
		local line = obj[name]
		local y = c[2] + planet.height
		line.pos.x, line.pos.y, line.pos.z = planet.orbit * math.cos(a0), y, planet.orbit * math.sin(a0)
		line.scale.x = planet.orbit * (math.cos(a1) - math.cos(a0))
		line.scale.z = planet.orbit * (math.sin(a1) - math.sin(a0))
		line.color.r, line.color.g, line.color.b, line.color.a = 1, 0.85, 0.45, 0.35
	end
end

-- A flat ring round a planet, seen from above and below.
local function ring(inner, outer)
	local triangles, steps = {}, 32
	for k = 0, steps - 1 do
		local a0, a1 = 2 * math.pi * k / steps, 2 * math.pi * (k + 1) / steps
		local function at(r, a) return {r * math.cos(a), 0, r * math.sin(a)} end
		meshes.twoSided(triangles, at(inner, a0), at(outer, a0), at(outer, a1))
		meshes.twoSided(triangles, at(inner, a0), at(outer, a1), at(inner, a1))
	end
	return triangles
end

function orrery.build()
	meshes.material("sun", 1, 0.78, 0.28)
	meshes.material("moon", 0.75, 0.74, 0.72)
	meshes.material("ring", 0.90, 0.82, 0.60)

	local sun = meshes.make("sun", "sun", meshes.sphere(5, 2))
	sun.pos.x, sun.pos.y, sun.pos.z = orrery.centre[1], orrery.centre[2], orrery.centre[3]
	level.add("sunlight", "pointlight")
	obj.sunlight.pos.x, obj.sunlight.pos.y, obj.sunlight.pos.z = sun.pos.x, sun.pos.y, sun.pos.z
	obj.sunlight.color.r, obj.sunlight.color.g, obj.sunlight.color.b = 0.6, 0.52, 0.4

	-- The rod that holds the sun above the pedestal.
	level.add("rod", "line")
	obj.rod.pos.y, obj.rod.scale.y, obj.rod.thickness = 8, orrery.centre[2] - 13, 4
	obj.rod.color.r, obj.rod.color.g, obj.rod.color.b = 0.85, 0.68, 0.30

	for _, planet in ipairs(planets) do
		meshes.material(planet.name, planet.colour[1], planet.colour[2], planet.colour[3])
		planet.mesh = meshes.make(planet.name, planet.name, meshes.sphere(planet.radius, 1))
		level.add(planet.name .. "Arm", "line")
		planet.arm = obj[planet.name .. "Arm"]
		planet.arm.thickness = 2
		-- The arm runs from the sun's axis out to the planet: its start stays, update turns it.
		local arm = planet.arm.pos
		arm.x, arm.y, arm.z = orrery.centre[1], orrery.centre[2] + planet.height, orrery.centre[3]
		planet.arm.color.r, planet.arm.color.g, planet.arm.color.b = 0.85, 0.68, 0.30
		orbitLines(planet)
	end
	orrery.ring = meshes.make("galeRing", "ring", ring(4.6, 6.8))
	orrery.ring.rot.x, orrery.ring.rot.z = 24, 10

	meshes.make("moon", "moon", meshes.sphere(0.7, 1))
	for _, name in ipairs({"moonOfGale1", "moonOfGale2"}) do
		level.add(name, "instance")
		obj[name]:link("moon")
		obj[name].posOverride = true
	end
	-- The second one also half as large again.
	obj.moonOfGale2.scaleOverride = true
	obj.moonOfGale2.scale.x, obj.moonOfGale2.scale.y, obj.moonOfGale2.scale.z = 1.5, 1.5, 1.5
end

local function place(target, x, y, z) target.x, target.y, target.z = x, y, z end

-- Where something on a circle round (x, y, z) is after t seconds.
local function around(x, y, z, radius, period, t, phase)
	local a = 2 * math.pi * t / period + (phase or 0)
	return x + radius * math.cos(a), y, z - radius * math.sin(a)
end

function orrery.update(t)
	local c = orrery.centre
	obj.sun.rot.y = t * 12
	for i, planet in ipairs(planets) do
		local x, y, z = around(c[1], c[2] + planet.height, c[3], planet.orbit, planet.period, t, i * 2)
		place(planet.mesh.pos, x, y, z)
		planet.mesh.rot.y = t * 40
		planet.x, planet.z = x, z
		place(planet.arm.scale, x - c[1], 0, z - c[3])
	end
	local tide, gale = planets[2], planets[3]
	place(obj.moon.pos, around(tide.mesh.pos.x, tide.mesh.pos.y, tide.mesh.pos.z, 4.5, 4, t))
	place(orrery.ring.pos, gale.mesh.pos.x, gale.mesh.pos.y, gale.mesh.pos.z)
	place(obj.moonOfGale1.pos, around(gale.mesh.pos.x, gale.mesh.pos.y + 2, gale.mesh.pos.z, 8.5, 5, t))
	place(obj.moonOfGale2.pos, around(gale.mesh.pos.x, gale.mesh.pos.y - 1, gale.mesh.pos.z, 10.5, 8, t, 2))
end
