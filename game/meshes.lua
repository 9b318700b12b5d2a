-- Helpers that make meshes from triangles: level.add makes an empty mesh,
-- mesh:addPolygon adds one triangle at a time, and a material gives the
-- mesh its colour. Corners are {x, y, z} tables. Like every element of the
-- game (see elements.lua), a mesh or material is made only when the level
-- lacks it.

meshes = {}

local function minus(a, b) return {a[1] - b[1], a[2] - b[2], a[3] - b[3]} end
local function cross(a, b) return {a[2] * b[3] - a[3] * b[2], a[3] * b[1] - a[1] * b[3], a[1] * b[2] - a[2] * b[1]} end
local function dot(a, b) return a[1] * b[1] + a[2] * b[2] + a[3] * b[3] end

local function unit(v)
	local length = math.sqrt(dot(v, v))
	if length == 0 then return {0, 1, 0} end
	return {v[1] / length, v[2] / length, v[3] / length}
end

-- The front of a triangle is the side its corners run counter-clockwise on.
local function normalOf(a, b, c) return unit(cross(minus(b, a), minus(c, a))) end

-- The material of that name; when the level has none, a new one of that
-- colour (0 to 1 each; brighter, for a surface the dim lights of the dusk
-- should still show bright). One the level has keeps its colour, also one
-- from a level file.
function meshes.material(name, r, g, b, a)
	if mat[name] then return end
	material.add(name)
	if not mat[name] then return end
	local colour = mat[name].diffuse
	colour.r, colour.g, colour.b, colour.a = r, g, b, a or 1
end

-- The same with a picture (a file of pictures/, which the engine's build
-- draws) as its diffuse texture, which the colour lights and tints. The
-- picture goes on with each mesh of the material made (meshes.make and the
-- rest): a reload takes the level's materials, textures and meshes away,
-- and they are made again.
local pictures = {}
function meshes.texturedMaterial(name, picture, r, g, b)
	meshes.material(name, r, g, b)
	pictures[name] = "pictures/" .. picture
end

-- A triangle a, b, c turned, if need be, to face the direction towards.
function meshes.facing(a, b, c, towards)
	if dot(normalOf(a, b, c), towards) < 0 then return {a, c, b} end
	return {a, b, c}
end

-- Both faces of a triangle, for thin things seen from either side.
function meshes.twoSided(triangles, a, b, c)
	triangles[#triangles + 1] = {a, b, c}
	triangles[#triangles + 1] = {a, c, b}
end

-- The plain white lightmap every mesh carries: a lightmapped mesh is lit by
-- the level's lights, one without a lightmap shows its flat colour. Sixteen
-- pixels a side is the least a level file's lightmap may have, so a saved
-- copy of the level loads again.
local lightmapFile = "lightmap.bmp"
local lightmapSide = 16
local function plainLightmap()
	if image.plainLightmap then return lightmapFile end
	texture.add("plainLightmap", lightmapSide, lightmapSide, 3)
	for x = 0, lightmapSide - 1 do
		for y = 0, lightmapSide - 1 do image.plainLightmap:setValue(x, y, 1, 1, 1) end
	end
	image.plainLightmap:save(lightmapFile)
	return lightmapFile
end

-- Texture coordinates projected along the axis the face with normal n looks
-- down most, a unit every ten.
local function projectedUv(p, n)
	local u, v = p[1], p[2]
	if math.abs(n[2]) >= math.abs(n[1]) and math.abs(n[2]) >= math.abs(n[3]) then
		v = p[3]
	elseif math.abs(n[1]) >= math.abs(n[3]) then
		u = p[3]
	end
	return u / 10, v / 10
end

-- Texture coordinates of a triangle of a ball round the origin, corner by
-- corner: u the longitude (two repeats round the equator) and v the latitude
-- (one from pole to pole), so that the picture, which repeats without a seam,
-- runs on from each face into the next. (Coordinates projected face by face
-- jump where the axis they look along changes: a band of saw teeth across
-- a ball.) A triangle across the meridian where u starts again takes its u on
-- from its first corner; a corner at a pole, which has no longitude, takes
-- the others' middle.
local function ballUv(triangle)
	local uvs, known, sum, count = {}, nil, 0, 0
	for i, p in ipairs(triangle) do
		local r = math.sqrt(dot(p, p))
		local u
		if p[1] ~= 0 or p[3] ~= 0 then u = math.atan2(p[3], p[1]) / math.pi end
		if u then
			known = known or u
			if u - known > 1 then u = u - 2 elseif known - u > 1 then u = u + 2 end
			sum, count = sum + u, count + 1
		end
		uvs[i] = {u, r > 0 and math.asin(p[2] / r) / math.pi or 0}
	end
	for _, uv in ipairs(uvs) do uv[1] = uv[1] or (count > 0 and sum / count or 0) end
	return uvs
end

-- Texture coordinates for a floor: seen from above, the triangles' extent
-- maps once onto the unit square, so no two points share a texel and a
-- lightmap baked over them fits (see meshes.bake).
local function floorUv(triangles)
	local x0, z0, x1, z1 = math.huge, math.huge, -math.huge, -math.huge
	for _, triangle in ipairs(triangles) do
		for _, p in ipairs(triangle) do
			x0, x1, z0, z1 = math.min(x0, p[1]), math.max(x1, p[1]), math.min(z0, p[3]), math.max(z1, p[3])
		end
	end
	local side = math.max(x1 - x0, z1 - z0, 1e-6)
	return function(p) return (p[1] - x0) / side, (p[3] - z0) / side end
end

-- The triangles that shape(...) gives into the empty mesh, and the mesh into
-- the material, with the plain lightmap when lit. Options: lit, floor (the
-- texture coordinates of floorUv instead of projected ones), ball (those of
-- ballUv, for a ball round the mesh's origin), round (each
-- corner's normal points away from the mesh's origin, so that a ball is
-- lit smoothly rather than face by face), normalLength (the normals' length,
-- 1 when not given: hair grown on the mesh stands up along the normal, that
-- many times its length; the lights take the normals' direction only).
local function fill(mesh, materialName, options, shape, ...)
	local triangles = shape(...)
	local flat = options.floor and floorUv(triangles)
	for _, triangle in ipairs(triangles) do
		local n = normalOf(triangle[1], triangle[2], triangle[3])
		local corners = {}
		local ball = options.ball and ballUv(triangle)
		for i, p in ipairs(triangle) do
			local u, v
			if flat then
				u, v = flat(p)
			elseif ball then
				u, v = ball[i][1], ball[i][2]
			else
				u, v = projectedUv(p, n)
			end
			local normal = options.round and unit(p) or n
			local length = options.normalLength or 1
			normal = {normal[1] * length, normal[2] * length, normal[3] * length}
			corners[i] = {pos = {x = p[1], y = p[2], z = p[3]}, normal = {x = normal[1], y = normal[2], z = normal[3]},
				uv = {x = u, y = v}}
		end
		mesh:addPolygon(corners)
	end
	mesh:material(materialName)
	local entry = mat[materialName]
	if pictures[materialName] and entry then entry:addTexture("diffuse", pictures[materialName]) end
	if options.lit then mesh:lightmap(plainLightmap()) end
end

-- The mesh of that name; when the level has none, a new one of one material
-- from the list of triangles that shape(...) gives (shape runs only then).
-- The second result tells whether the mesh was made now.
function meshes.make(name, materialName, shape, ...)
	return elements.get(name, "mesh", fill, materialName, {lit = true}, shape, ...)
end

-- The same for a ball of that radius round the mesh's origin (meshes.sphere),
-- lit smoothly by the level's lights.
function meshes.makeBall(name, materialName, radius, splits)
	return elements.get(name, "mesh", fill, materialName, {lit = true, round = true}, meshes.sphere, radius, splits)
end

-- The same for a flat floor whose light is baked (meshes.bake): its texture
-- coordinates cover the unit square once.
function meshes.makeFloor(name, materialName, shape, ...)
	return elements.get(name, "mesh", fill, materialName, {lit = true, floor = true}, shape, ...)
end

-- The same for a ball (meshes.sphere) that gives off light of its own, its
-- picture wrapped round it (ballUv): without a lightmap it shows its
-- material's colour (or picture) unlit, and the engine's glow spreads that
-- colour round it where it stands out bright against darker things. Such a
-- mesh leaves the lights off for the meshes drawn after it, and meshes are
-- drawn in the order they were made: make it after every lit one.
function meshes.makeGlowingBall(name, materialName, radius, splits)
	return elements.get(name, "mesh", fill, materialName, {ball = true}, meshes.sphere, radius, splits)
end

-- The same for a flat bed that hair grows on (meshes.makeFloor's texture
-- coordinates, which the hair's wind map follows), its normals normalLength
-- long.
function meshes.makeBed(name, materialName, normalLength, shape, ...)
	local options = {lit = true, floor = true, normalLength = normalLength}
	return elements.get(name, "mesh", fill, materialName, options, shape, ...)
end

-- Bakes the mesh's lightmap from the level's lights, with the shadows the
-- level's other meshes cast as they stand now: a side x side image
-- replaces the plain one.
function meshes.bake(name, side)
	if obj[name] then lightmap.render(name, side, side) end
end

-- The triangles of a sphere of that radius round the origin: an icosahedron
-- whose faces are split in four, the new corners pushed out to the sphere,
-- as many times as asked.
function meshes.sphere(radius, splits)
	local g = (1 + math.sqrt(5)) / 2
	local corners = {
		{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
		{0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1},
	}
	local faces = {
		{1, 12, 6}, {1, 6, 2}, {1, 2, 8}, {1, 8, 11}, {1, 11, 12}, {2, 6, 10}, {6, 12, 5},
		{12, 11, 3}, {11, 8, 7}, {8, 2, 9}, {4, 10, 5}, {4, 5, 3}, {4, 3, 7}, {4, 7, 9},
		{4, 9, 10}, {5, 10, 6}, {3, 5, 12}, {7, 3, 11}, {9, 7, 8}, {10, 9, 2},
	}
	local triangles = {}
	for _, f in ipairs(faces) do
		triangles[#triangles + 1] = {unit(corners[f[1]]), unit(corners[f[2]]), unit(corners[f[3]])}
	end
	for _ = 1, splits do
		local finer = {}
		for _, t in ipairs(triangles) do
			local function middle(p, q) return unit({p[1] + q[1], p[2] + q[2], p[3] + q[3]}) end
			local ab, bc, ca = middle(t[1], t[2]), middle(t[2], t[3]), middle(t[3], t[1])
			finer[#finer + 1] = {t[1], ab, ca}
			finer[#finer + 1] = {ab, t[2], bc}
			finer[#finer + 1] = {ca, bc, t[3]}
			finer[#finer + 1] = {ab, bc, ca}
		end
		triangles = finer
	end
	for _, t in ipairs(triangles) do
		for i, p in ipairs(t) do t[i] = {p[1] * radius, p[2] * radius, p[3] * radius} end
	end
	return triangles
end

-- The triangles of an upright prism of that many sides standing on y = 0:
-- its sides facing out and its top facing up.
function meshes.prism(radius, height, sides)
	local triangles = {}
	for k = 0, sides - 1 do
		local a0, a1 = 2 * math.pi * k / sides, 2 * math.pi * (k + 1) / sides
		local p0 = {radius * math.cos(a0), 0, radius * math.sin(a0)}
		local p1 = {radius * math.cos(a1), 0, radius * math.sin(a1)}
		local q0 = {p0[1], height, p0[3]}
		local q1 = {p1[1], height, p1[3]}
		local out = {p0[1] + p1[1], 0, p0[3] + p1[3]}
		triangles[#triangles + 1] = meshes.facing(p0, p1, q1, out)
		triangles[#triangles + 1] = meshes.facing(p0, q1, q0, out)
		triangles[#triangles + 1] = meshes.facing({0, height, 0}, q0, q1, {0, 1, 0})
	end
	return triangles
end
