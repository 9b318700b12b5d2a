-- A level built by its script: a material "red" and a mesh "tri" given one
-- triangle and the material show a red triangle; a second triangle's material
-- takes a blue picture as its diffuse texture.
-- The console lines of the texture methods are checked in the script log.

dofile("verdict.lua")
dofile("shot.lua")

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end

-- A 4 x 4 24-bit BMP of one colour.
local function writeBmp(path, r, g, b)
	local pixels = string.rep(string.char(b, g, r), 16)
	local file = io.open(path, "wb")
	file:write("BM" .. u32(54 + #pixels) .. u32(0) .. u32(54) .. u32(40) .. u32(4) .. u32(4) .. u16(1) .. u16(24)
		.. u32(0) .. u32(#pixels) .. u32(2835) .. u32(2835) .. u32(0) .. u32(0) .. pixels)
	file:close()
end

-- A triangle around (x, 0, 0) facing the camera.
local function triangle(x)
	local function corner(dx, dy, u, v)
		return {pos = {x = x + dx, y = dy, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}}
	end
	return {corner(-1, -1, 0, 0), corner(1, -1, 1, 0), corner(0, 1, 0.5, 1)}
end

function main()
	plainView(6)
	level.name = "start"

	level.add("red", "material")
	mat.red.diffuse.r, mat.red.diffuse.g, mat.red.diffuse.b = 1, 0, 0
	level.add("tri", "mesh")
	obj.tri:addPolygon(triangle(-1.5))
	obj.tri:material("red")

	writeBmp("blue.bmp", 0, 0, 255)
	level.add("tex", "material")
	mat.tex:addTexture("Diffuse", "blue.bmp")
	mat.tex:addTexture("front", "blue.bmp")
	mat.tex:addTexture("glow", "blue.bmp")
	mat.tex:deleteTexture("base")
	level.add("pic", "mesh")
	obj.pic:addPolygon(triangle(1.5))
	obj.pic:material("tex")

	expectEqual("levelManager.list()[0]", levelManager.list()[0], "start")
end

local function near(shot, x, y, r, g, b, what)
	local pr, pg, pb = shot.pixel(x, y)
	expect(math.abs(pr - r) <= 16 and math.abs(pg - g) <= 16 and math.abs(pb - b) <= 16,
		string.format("%s: pixel %d,%d is %d %d %d, not about %d %d %d", what, x, y, pr, pg, pb, r, g, b))
end

local tick = 0
function perframe()
	tick = tick + 1
	if tick == 3 then engine.saveFramebuffer("opaque.tga") end
	if tick == 5 then
		local shot, why = readShot("opaque.tga")
		if not shot then finish(why) end
		near(shot, 440, 400, 255, 0, 0, "the red triangle")
		near(shot, 640, 400, 0, 0, 255, "the textured triangle")
		near(shot, 540, 200, 0, 0, 0, "the background")
		finish()
	end
end
