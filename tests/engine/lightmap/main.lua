-- A level file levels/castle.kxl with a mesh "wall" and an orange point light
-- in front of it: lightmap.render("wall", 64, 64) writes levels/castle_wall.bmp
-- beside it, a 24-bit BMP of 64 x 64 texels (54-byte header, rows unpadded,
-- blue, green, red) lit by the light, the next shot shows the wall lit, and
-- lightmap.delete("") removes the new entry again (a second delete finds
-- nothing; see check).

dofile("verdict.lua")

local size = 64

local function corner(u, v)
	return {pos = {x = u * 10, y = v * 10, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}}
end

local function u16(data, at) return data:byte(at + 1) + 256 * data:byte(at + 2) end
local function u32(data, at) return u16(data, at) + 65536 * u16(data, at + 2) end

-- The castle, saved and loaded back into a fresh level.
local function loadCastle()
	level.add("wall", "mesh")
	obj.wall:addPolygon({corner(0, 0), corner(1, 0), corner(1, 1)})
	obj.wall:addPolygon({corner(0, 0), corner(1, 1), corner(0, 1)})
	level.add("lamp", "pointlight")
	obj.lamp.pos.x, obj.lamp.pos.y, obj.lamp.pos.z = 5, 5, 20
	obj.lamp.color.r, obj.lamp.color.g, obj.lamp.color.b = 1, 0.5, 0
	level.save("levels/castle.kxl", true)
	level.name = "builder"
	levelManager.new()
	level.load("levels/castle.kxl")
	-- Only the loaded level is drawn.
	levelManager.delete("builder")
end

local function checkFile()
	local data = fileBytes("levels/castle_wall.bmp")
	if not data then return expect(false, "no levels/castle_wall.bmp") end
	expectEqual("file size", #data, 54 + size * size * 3)
	expectEqual("magic", data:sub(1, 2), "BM")
	local header = {{2, 54 + size * size * 3}, {6, 0}, {10, 54}, {14, 40}, {18, size}, {22, size}, {30, 0},
		{34, 0}, {38, 0}, {42, 0}, {46, 0}, {50, 0}}
	for _, field in ipairs(header) do expectEqual("header at " .. field[1], u32(data, field[1]), field[2]) end
	expectEqual("planes", u16(data, 26), 1)
	expectEqual("bits per pixel", u16(data, 28), 24)
	-- The middle texel faces the light from 20 away: 0.8 of its colour, stored blue, green, red.
	local at = 54 + (32 * size + 32) * 3
	local b, g, r = data:byte(at + 1, at + 3)
	expect(r >= 200 and r <= 206, "red " .. r)
	expect(math.abs(g - r / 2) <= 2, "green " .. g .. " is not half the red " .. r)
	expectEqual("blue", b, 1)
end

-- The colour at the middle of a shot (a 24-bit TGA the size of the window) as r, g, b.
local function middle(name)
	local data = fileBytes(name)
	if not data or #data < 18 then return nil end
	local width, height = u16(data, 12), u16(data, 14)
	local at = 18 + (math.floor(height / 2) * width + math.floor(width / 2)) * 3
	local b, g, r = data:byte(at + 1, at + 3)
	return r, g, b
end

function main()
	loadCastle()
	expect(obj.wall ~= nil, "the wall did not load")
	if not obj.wall then return finish() end
	-- Straight in front of the wall, still, against a dark blue sky.
	physics.gravity.y = 0
	fog.color.r, fog.color.g, fog.color.b = 0, 0, 0.3
	camera.pos.x, camera.pos.y, camera.pos.z = 5, 5, 12
	camera.rot.x, camera.rot.y = 0, 0
end

-- The wall is shot before and after the bake; then the new entry goes again.
function perframe()
	if engine.frame == 3 then
		engine.saveFramebuffer("before.tga")
	elseif engine.frame == 4 then
		lightmap.render("wall", size, size)
		checkFile()
	elseif engine.frame == 6 then
		engine.saveFramebuffer("after.tga")
	elseif engine.frame == 8 then
		local r0, g0, b0 = middle("before.tga")
		local r, g, b = middle("after.tga")
		expect(r0 ~= nil and r ~= nil, "no shots")
		if r0 and r then
			-- Baked, the wall shows the orange light, which it did not before.
			expect(r > 150 and math.abs(g - r / 2) < 30 and b < 20, "after the bake: " .. r .. " " .. g .. " " .. b)
			expect(math.abs(r - r0) + math.abs(g - g0) + math.abs(b - b0) > 60,
				"the bake changed nothing: " .. r0 .. " " .. g0 .. " " .. b0)
		end
		lightmap.delete("")
		lightmap.delete("")
		finish()
	end
end
