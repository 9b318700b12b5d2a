-- The orrery on its pedestal: a turning sun, three planets on golden arms,
-- their orbits drawn with 3D lines, and moons. Sun, planets, the ring and the
-- first moon are meshes that move by their pos and rot; the other two moons
-- are instances: second drawings of the moon mesh with their own position
-- and size. A point light sits in the sun: the planets, the moons and the
-- ring are lit by it, bright on the side that faces the sun. The sun gives
-- off its own light: it shows its grainy picture unlit, and glows.

orrery = {centre = {0, 18, 0}}

local planets = {
	{name = "ember", radius = 1.6, orbit = 13, period = 9, height = 0, colour = {0.95, 0.45, 0.30}},
	{name = "tide", radius = 2.4, orbit = 22, period = 16, height = -1, colour = {0.30, 0.60, 0.95}},
	{name = "gale", radius = 3.2, orbit = 33, period = 26, height = 1.5, colour = {0.55, 0.85, 0.50}},
}
-- The planets' materials are brighter than their colours: the lamp in the
-- sun is a dim one (it lights the whole plaza), and their sunlit side shows
-- the colour the map gives them.
local planetShine = 1.35
orrery.planets = planets

-- The meshes that go round the sun: the planets, the ring and the moon.
orrery.moving = {"galeRing", "moon"}
for _, planet in ipairs(planets) do orrery.moving[#orrery.moving + 1] = planet.name end

-- The names of each planet's elements: its arm, its orbit's lines and its
-- dot on the map (see overlay.lua).
local orbitSteps = 48
for _, planet in ipairs(planets) do
	planet.arm, planet.dot, planet.orbitLines = planet.name .. "Arm", "map" .. planet.name, {}
	for k = 0, orbitSteps - 1 do planet.orbitLines[k + 1] = planet.name .. "Orbit" .. k end
end

-- The k-th line of a planet's orbit, a circle of 3D lines: each line starts
-- at pos and runs along scale.
local function setUpOrbitLine(line, planet, k)
	local c = orrery.centre
	local a0, a1 = 2 * math.pi * k / orbitSteps, 2 * math.pi * (k + 1) / orbitSteps
	local y = c[2] + planet.height
	line.pos.x, line.pos.y, line.pos.z = planet.orbit * math.cos(a0), y, planet.orbit * math.sin(a0)
	line.scale.x = planet.orbit * (math.cos(a1) - math.cos(a0))
	line.scale.z = planet.orbit * (math.sin(a1) - math.sin(a0))
	line.color.r, line.color.g, line.color.b, line.color.a = 1, 0.85, 0.45, 0.35
end

-- The arm runs from the sun's axis out to the planet: its start stays, update turns it.
local function setUpArm(arm, planet)
	arm.thickness = 2
	arm.pos.x, arm.pos.y, arm.pos.z = orrery.centre[1], orrery.centre[2] + planet.height, orrery.centre[3]
	arm.color.r, arm.color.g, arm.color.b = 0.85, 0.68, 0.30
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

local function setUpSunlight(light)
	light.pos.x, light.pos.y, light.pos.z = orrery.centre[1], orrery.centre[2], orrery.centre[3]
	light.color.r, light.color.g, light.color.b = 0.6, 0.52, 0.4
end

-- The rod that holds the sun above the pedestal.
local function setUpRod(rod)
	rod.pos.y, rod.scale.y, rod.thickness = 8, orrery.centre[2] - 13, 4
	rod.color.r, rod.color.g, rod.color.b = 0.85, 0.68, 0.30
end

-- Instances of the moon mesh with their own position; the second one also
-- half as large again.
local moonInstances = {"moonOfGale1", "moonOfGale2"}
local function setUpMoonInstance(instance, i)
	instance:link("moon")
	instance.posOverride = true
	if i == 2 then
		instance.scaleOverride = true
		instance.scale.x, instance.scale.y, instance.scale.z = 1.5, 1.5, 1.5
	end
end

function orrery.keep()
	meshes.texturedMaterial("sun", "sun.tga", 1, 1, 1)
	meshes.material("moon", 0.75, 0.74, 0.72)
	meshes.material("ring", 0.62, 0.56, 0.42)

	elements.get("sunlight", "pointlight", setUpSunlight)
	elements.get("rod", "line", setUpRod)

	for _, planet in ipairs(planets) do
		local c = planet.colour
		meshes.material(planet.name, c[1] * planetShine, c[2] * planetShine, c[3] * planetShine)
		meshes.makeBall(planet.name, planet.name, planet.radius, 2)
		elements.get(planet.arm, "line", setUpArm, planet)
		for k, name in ipairs(planet.orbitLines) do elements.get(name, "line", setUpOrbitLine, planet, k - 1) end
	end
	local galeRing, madeRing = meshes.make("galeRing", "ring", ring, 4.6, 6.8)
	if madeRing then galeRing.rot.x, galeRing.rot.z = 24, 10 end

	local _, madeMoon = meshes.makeBall("moon", "moon", 0.7, 2)
	for i, name in ipairs(moonInstances) do
		-- Instances of a moon mesh that went (a reload) lost their link: a new
		-- moon gets new instances.
		if madeMoon and obj[name] then level.delete(name) end
		elements.get(name, "instance", setUpMoonInstance, i)
	end
end

-- The sun shines: it glows against the dusk. Drawn unlit, it is made after
-- every lit mesh of the game (see meshes.makeGlowingBall), so main.lua keeps it
-- last.
function orrery.keepSun()
	local sun, made = meshes.makeGlowingBall("sun", "sun", 5, 3)
	if made then sun.pos.x, sun.pos.y, sun.pos.z = orrery.centre[1], orrery.centre[2], orrery.centre[3] end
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
		local mesh = obj[planet.name]
		place(mesh.pos, x, y, z)
		mesh.rot.y = t * 40
		planet.x, planet.y, planet.z = x, y, z
		place(obj[planet.arm].scale, x - c[1], 0, z - c[3])
	end
	local tide, gale = planets[2], planets[3]
	place(obj.moon.pos, around(tide.x, tide.y, tide.z, 4.5, 4, t))
	place(obj.galeRing.pos, gale.x, gale.y, gale.z)
	place(obj.moonOfGale1.pos, around(gale.x, gale.y + 2, gale.z, 8.5, 5, t))
	place(obj.moonOfGale2.pos, around(gale.x, gale.y - 1, gale.z, 10.5, 8, t, 2))
end
