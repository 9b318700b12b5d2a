-- The ground the camera walks on: a round plaza of tiles inside a wall, a
-- terrace with a ramp up to it, and the orrery's pedestal. They are collision
-- meshes (collide = true): the walking camera stands on them and slides along
-- them. The camera is a tall ellipsoid (camera.scale, 8 up and down), so it
-- climbs any edge below its middle: the wall is higher than that. Box shapes
-- on the wall are lanterns.

plaza = {radius = 90, wallHeight = 14}

local up = {0, 1, 0}

-- Rings of tiles round the centre, in two colours like a chessboard: the
-- tiles of one of them (0 or 1).
local function floorTiles(colour)
	local tiles = {}
	local rings, sectors = 9, 24
	for ring = 0, rings - 1 do
		local r0, r1 = plaza.radius * ring / rings, plaza.radius * (ring + 1) / rings
		for sector = 0, sectors - 1 do
			local a0, a1 = 2 * math.pi * sector / sectors, 2 * math.pi * (sector + 1) / sectors
			local function at(r, a) return {r * math.cos(a), 0, r * math.sin(a)} end
			if (ring + sector) % 2 == colour then
				tiles[#tiles + 1] = meshes.facing(at(r0, a0), at(r1, a0), at(r1, a1), up)
				if ring > 0 then tiles[#tiles + 1] = meshes.facing(at(r0, a0), at(r1, a1), at(r0, a1), up) end
			end
		end
	end
	return tiles
end

-- The wall's inner face, its top and its outer face, in segments round the
-- plaza.
local function wall()
	local triangles = {}
	local segments, r, h, top = 48, plaza.radius, plaza.wallHeight, plaza.radius + 2
	for k = 0, segments - 1 do
		local a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
		local c0, s0, c1, s1 = math.cos(a0), math.sin(a0), math.cos(a1), math.sin(a1)
		local inward = {-(c0 + c1), 0, -(s0 + s1)}
		local p0, p1 = {r * c0, 0, r * s0}, {r * c1, 0, r * s1}
		local q0, q1 = {r * c0, h, r * s0}, {r * c1, h, r * s1}
		local o0, o1 = {top * c0, h, top * s0}, {top * c1, h, top * s1}
		triangles[#triangles + 1] = meshes.facing(p0, p1, q1, inward)
		triangles[#triangles + 1] = meshes.facing(p0, q1, q0, inward)
		triangles[#triangles + 1] = meshes.facing(q0, q1, o1, up)
		triangles[#triangles + 1] = meshes.facing(q0, o1, o0, up)
		-- The outer face, which nobody sees: it makes the wall solid to
		-- the baked light, so the wall shades the floor inside.
		local b0, b1 = {top * c0, 0, top * s0}, {top * c1, 0, top * s1}
		local outward = {c0 + c1, 0, s0 + s1}
		triangles[#triangles + 1] = meshes.facing(b0, b1, o1, outward)
		triangles[#triangles + 1] = meshes.facing(b0, o1, o0, outward)
	end
	return triangles
end

-- A quad a, b, c, d (in order round its edge) facing the direction towards.
local function quad(triangles, a, b, c, d, towards)
	triangles[#triangles + 1] = meshes.facing(a, b, c, towards)
	triangles[#triangles + 1] = meshes.facing(a, c, d, towards)
end

-- A raised terrace at the north side, running under the wall, and a ramp
-- from the plaza up to it: what faces up ("top"), or its sides ("sides").
-- Only the top collides: the sides would stop the camera on their edge
-- instead of letting it step off.
local function terrace(part)
	local top, sides = {}, {}
	local x0, x1, z0, z1, h = -18, 18, -94, -66, 5
	quad(top, {x0, h, z0}, {x1, h, z0}, {x1, h, z1}, {x0, h, z1}, up)
	quad(sides, {x0, 0, z1}, {x1, 0, z1}, {x1, h, z1}, {x0, h, z1}, {0, 0, 1})
	quad(sides, {x0, 0, z0}, {x0, 0, z1}, {x0, h, z1}, {x0, h, z0}, {-1, 0, 0})
	quad(sides, {x1, 0, z0}, {x1, 0, z1}, {x1, h, z1}, {x1, h, z0}, {1, 0, 0})
	-- The ramp: five up over twenty-four along, with its two sides.
	local w, foot = 8, z1 + 24
	quad(top, {-w, 0, foot}, {w, 0, foot}, {w, h, z1}, {-w, h, z1}, up)
	sides[#sides + 1] = meshes.facing({-w, 0, foot}, {-w, h, z1}, {-w, 0, z1}, {-1, 0, 0})
	sides[#sides + 1] = meshes.facing({w, 0, foot}, {w, h, z1}, {w, 0, z1}, {1, 0, 0})
	return part == "top" and top or sides
end

-- A mesh the camera stands on.
local function solid(name, materialName, shape, ...)
	local mesh, made = meshes.make(name, materialName, shape, ...)
	if made then mesh.collide = true end
end

-- The floor's tiles, whose light is baked once the rest of the scene stands
-- (plaza.bake). The names of the tiles made since the last bake wait in
-- unbaked, and the frame the last of them was made in in unbakedFrame.
local floors = {tilesLight = 0, tilesDark = 1}
local unbaked = {}
local unbakedFrame = 0
local function floor(name, materialName)
	local mesh, made = meshes.makeFloor(name, materialName, floorTiles, floors[name])
	if made then
		mesh.collide = true
		unbaked[#unbaked + 1] = name
		unbakedFrame = engine.frame
	end
end

-- Lanterns: small boxes along the top of the wall.
local lanterns = {}
for k = 1, 16 do lanterns[k] = "lantern" .. k end

local function setUpLantern(lantern, k)
	local a = 2 * math.pi * (k - 0.5) / #lanterns
	lantern.pos.x, lantern.pos.y, lantern.pos.z = (plaza.radius + 1) * math.cos(a), plaza.wallHeight + 1, (plaza.radius + 1) * math.sin(a)
	lantern.scale.x, lantern.scale.y, lantern.scale.z = 0.7, 0.7, 0.7
	lantern.color.r, lantern.color.a = 1, 1
end

-- Dusk: a dim blue glow everywhere, and the last daylight low in the north.
function plaza.start()
	level.ambient.r, level.ambient.g, level.ambient.b = 0.22, 0.22, 0.28
end

local function setUpDaylight(light)
	light.pos.x, light.pos.y, light.pos.z = -70, 150, -300
	light.color.r, light.color.g, light.color.b = 0.45, 0.43, 0.5
end

-- The afterglow low in the south-west, a dim fill that gives the sides the
-- sun and the daylight miss a shape of their own (the planets' night sides
-- above all). It lights the live picture only: with a falloff range of no
-- length the lightmap baker leaves it out, so the floor's baked light stays
-- the daylight's, and it casts no shadow there.
local function setUpAfterglow(light)
	light.pos.x, light.pos.y, light.pos.z = -250, 160, 350
	light.color.r, light.color.g, light.color.b = 0.24, 0.22, 0.3
	light.shadow = false
	light.falloff.start, light.falloff.stop = 0, 0
end

function plaza.keep()
	elements.get("daylight", "pointlight", setUpDaylight)
	elements.get("afterglow", "pointlight", setUpAfterglow)
	meshes.material("tileLight", 0.64, 0.62, 0.70)
	meshes.material("tileDark", 0.42, 0.42, 0.52)
	-- Stone in the dusk stays below the glow's threshold (0.8 in any colour)
	-- even where both lights fall on it square: only lights glow.
	meshes.material("stone", 0.48, 0.41, 0.33)
	meshes.material("sandstone", 0.54, 0.47, 0.35)
	meshes.texturedMaterial("pedestalStone", "stone.tga", 0.85, 0.82, 0.78)
	floor("tilesLight", "tileLight")
	floor("tilesDark", "tileDark")
	solid("wall", "stone", wall)
	solid("terrace", "sandstone", terrace, "top")
	meshes.make("terraceSides", "stone", terrace, "sides")
	solid("pedestal", "pedestalStone", meshes.prism, 4, 8, 8)
	for k, name in ipairs(lanterns) do elements.get(name, "box", setUpLantern, k) end
end

-- The light the floor is baked in: the daylight alone, white and casting
-- dark shadows (umbra 0), and a shadowless fill from straight above, so that
-- shade dims the tiles rather than putting them out. Both reach the whole
-- scene undimmed (a light fades out over its falloff range and casts shadows
-- only from meshes within it).
local function lightFields(light)
	return {r = light.color, g = light.color, b = light.color, shadow = light, umbra = light,
		start = light.falloff, stop = light.falloff}
end
local function setLight(light, values)
	for field, owner in pairs(lightFields(light)) do owner[field] = values[field] end
end
local function readLight(light)
	local values = {}
	for field, owner in pairs(lightFields(light)) do values[field] = owner[field] end
	return values
end

-- Runs bake() in that light, with the meshes named in hidden out of sight
-- (things that move leave no shadow that would stay behind), and sets the
-- lights and meshes back afterwards.
local function inBakingLight(hidden, bake)
	local saved = {}
	for _, name in ipairs({"daylight", "sunlight"}) do
		if obj[name] then saved[name] = readLight(obj[name]) end
	end
	local far = {start = 100000, stop = 200000}
	if obj.daylight then
		setLight(obj.daylight, {r = 1.8, g = 1.8, b = 1.8, shadow = true, umbra = 0, start = far.start, stop = far.stop})
	end
	if obj.sunlight then setLight(obj.sunlight, {r = 0, g = 0, b = 0, shadow = false, umbra = 1, start = 0, stop = 100}) end
	local fill = elements.get("bakingFill", "pointlight")
	if fill then
		fill.pos.y = 2000
		setLight(fill, {r = 0.5, g = 0.5, b = 0.5, shadow = false, umbra = 1, start = far.start, stop = far.stop})
	end
	local shown = {}
	for _, name in ipairs(hidden) do
		if obj[name] then shown[name], obj[name].visible = obj[name].visible, false end
	end
	bake()
	for name, visible in pairs(shown) do obj[name].visible = visible end
	if fill then level.delete("bakingFill") end
	for name, values in pairs(saved) do setLight(obj[name], values) end
end

-- The floor's bakes are kept in the files the engine writes them to, beside
-- the level file loaded last (pool.kxl: "pool_tilesLight.bmp"), each with a
-- key beside it ("pool_tilesLight.key"): the digest of what it was baked from,
-- that is the game's scripts and level files, the lights as they bake and the
-- place of every element. A tile whose kept key is the scene's own shows its
-- kept bake; the others are baked once the first frame is on the screen (the
-- first frame does not wait for them), and a console line says so.
local floorSide = 512

local function keptFile(name, extension)
	local stem = obj.pool and pool.file:gsub("%.[^.]*$", "") or ""
	return stem .. "_" .. name .. extension
end

-- The key files lie in the resource folder, as the bakes do, wherever the
-- engine was started from: io.open would look in the working folder, so a
-- kept key is compared by its digest (md5File) and written through
-- io.output, which both take paths from the resource folder.
local function keptKeyIs(name, key)
	local file = keptFile(name, ".key")
	return os.fileExists(file) and md5File(file) == md5(key)
end

local function writeKey(name, key)
	-- A folder the game may not write to keeps no key: the floor bakes again at the next start.
	if not pcall(io.output, keptFile(name, ".key")) then return end
	io.write(key)
	io.close()
end

local function vector(v)
	if type(v) ~= "table" then return tostring(v) end
	return string.format("%.5g %.5g %.5g", v.x or v.r or 0, v.y or v.g or 0, v.z or v.b or 0)
end

-- The digest of what the floor's light is baked from, as the scene stands.
local function sceneKey()
	local lines = {"side " .. floorSide}
	for _, file in ipairs(os.folderContents("")) do
		if file:match("%.lua$") or file:match("%.kxl$") then lines[#lines + 1] = file .. " " .. md5File(file) end
	end
	local names = {}
	for name in pairs(obj) do names[#names + 1] = name end
	table.sort(names)
	for _, name in ipairs(names) do
		local e = obj[name]
		local line = {name, tostring(e.visible), vector(e.pos), vector(e.rot), vector(e.scale)}
		if e.getVertexCount then line[#line + 1] = e:getVertexCount() end
		if e.falloff then
			line[#line + 1] = string.format("%s %.5g %.5g %s %.5g %.5g %.5g", vector(e.color), e.falloff.start,
				e.falloff.stop, tostring(e.shadow), e.umbra, e.cone, e.spread)
		end
		lines[#lines + 1] = table.concat(line, " ")
	end
	return md5(table.concat(lines, "\n"))
end

-- Bakes the floor tiles made since the last bake, or shows their kept
-- bakes. Called once every part of the scene is there, since the shadows
-- fall from all of them: the wall, the pedestal and the sun on its rod; not
-- the planets, which move on. A bake waits two frames after the tiles were
-- made (at the start, after a reload that took them): the shadows fall from
-- the meshes where the level's update has placed them, and a mesh made in
-- this frame has not been placed yet. The key is the scene's when the tiles
-- were made, also for a bake that waits.
local unbakedKey
function plaza.bake()
	if #unbaked == 0 then return end
	inBakingLight(orrery.moving, function()
		unbakedKey = unbakedKey or sceneKey()
		local waiting = {}
		for _, name in ipairs(unbaked) do
			if obj[name] and keptKeyIs(name, unbakedKey) and os.fileExists(keptFile(name, ".bmp")) then
				obj[name]:lightmap(keptFile(name, ".bmp"))
			else
				waiting[#waiting + 1] = name
			end
		end
		unbaked = waiting
		if #unbaked == 0 or engine.frame < unbakedFrame + 2 then return end
		print("baking the floor's light and shadows: no kept bake is of this scene")
		for _, name in ipairs(unbaked) do
			meshes.bake(name, floorSide)
			writeKey(name, unbakedKey)
		end
		unbaked = {}
	end)
	if #unbaked == 0 then unbakedKey = nil end
end

-- A wave of warm light runs round the lanterns.
function plaza.update(t)
	for k, name in ipairs(lanterns) do
		local lantern = obj[name]
		local glow = 0.5 + 0.5 * math.sin(t * 2 - k * 2 * math.pi / 8)
		-- Warm white at the crest, past the glow's threshold in green too:
		-- an amber halo rather than a red one.
		lantern.color.g, lantern.color.b = 0.78 + 0.2 * glow, 0.35 + 0.35 * glow
		lantern.pos.y = plaza.wallHeight + 1 + 0.25 * glow
	end
end
