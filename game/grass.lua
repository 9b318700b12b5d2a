-- A bed of grass south of the pool: a round patch of dark soil (a mesh) with
-- hair grown on it, strands from dark roots to pale tips that lean as the
-- gusts of the wind map (pictures/wind.tga) scroll over them. Hair stands up
-- along its mesh's normals, as long as they are: the bed's short normals keep
-- the blades below knee height.

grass = {x = -24, z = 54, radius = 8, bed = "grassBed", hair = "grass"}

-- A disc of triangles facing up, a little above the tiles.
local function disc(x, z, radius)
	local triangles, sectors, y = {}, 24, 0.06
	for k = 0, sectors - 1 do
		local a0, a1 = 2 * math.pi * k / sectors, 2 * math.pi * (k + 1) / sectors
		local p0 = {x + radius * math.cos(a0), y, z + radius * math.sin(a0)}
		local p1 = {x + radius * math.cos(a1), y, z + radius * math.sin(a1)}
		triangles[#triangles + 1] = meshes.facing({x, y, z}, p0, p1, {0, 1, 0})
	end
	return triangles
end

local function setUpHair(hair)
	hair.number = 1800
	hair.length = 9
	hair.curl = 0.25
	hair.width = 2
	hair.stiffness = 1
	hair.windPower.x, hair.windPower.y, hair.windPower.z = 1.1, 0, 0.5
	hair.windVelocity.x, hair.windVelocity.y, hair.windVelocity.z = 0.4, 0, 0.25
	local base, tip = hair.colorBase, hair.colorTip
	base.r, base.g, base.b, base.a = 0.08, 0.22, 0.05, 1
	tip.r, tip.g, tip.b, tip.a = 0.3, 0.46, 0.16, 1
	local baseRandom, tipRandom = hair.colorBaseRandom, hair.colorTipRandom
	baseRandom.r, baseRandom.g, baseRandom.b, baseRandom.a = 0.04, 0.12, 0.03, 0
	tipRandom.r, tipRandom.g, tipRandom.b, tipRandom.a = 0.14, 0.14, 0.06, 0
	hair:loadWindMap("pictures/wind.tga")
	hair:setObject(grass.bed)
end

function grass.keep()
	meshes.material("soil", 0.22, 0.17, 0.11)
	local _, madeBed = meshes.makeBed(grass.bed, "soil", 0.18, disc, grass.x, grass.z, grass.radius)
	local hair, madeHair = elements.get(grass.hair, "hair", setUpHair)
	-- Hair whose bed went (a reload) grows again on the new one.
	if madeBed and not madeHair and hair then hair:setObject(grass.bed) end
end

function grass.update(t) end
