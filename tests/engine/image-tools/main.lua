-- The image tools and the texture level from a script: bmpAToTga turns a grey
-- BMP into a red TGA whose alpha is the grey value; thumbnail draws a 512 x 256
-- picture 128 pixels wide in a frame and saves what it drew; engine.textureLevel = 2 is
-- applied once (the check script reads the renderer log). Saves that write nothing
-- say why on the console.

dofile("verdict.lua")

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end

-- A 24-bit BMP with packed rows, bottom row first; pixelAt gives r, g, b.
local function writeBmp(name, width, height, pixelAt)
	local parts = { "BM", u32(54 + width * height * 3), u32(0), u32(54), u32(40), u32(width), u32(height),
		u16(1), u16(24), string.rep("\0", 24) }
	for y = 0, height - 1 do
		local row = {}
		for x = 0, width - 1 do
			local r, g, b = pixelAt(x, y)
			row[#row + 1] = string.char(b, g, r)
		end
		parts[#parts + 1] = table.concat(row)
	end
	local file = io.open(name, "wb")
	file:write(table.concat(parts))
	file:close()
end

local function le(data, at, size)
	local value = 0
	for i = size, 1, -1 do value = value * 256 + data:byte(at + i - 1) end
	return value
end

function main()
	writeBmp("grey.bmp", 4, 2, function(x, y) local v = 30 * (y * 4 + x) return v, v, v end)
	imageTools.bmpAToTga(1, 0, 0, "grey.bmp", "red.tga")
	local red = fileBytes("red.tga") or ""
	expectEqual("red.tga length", #red, 18 + 4 * 2 * 4)
	expectEqual("red.tga depth", red:byte(17), 32)
	for i = 0, 7 do
		local at = 18 + i * 4 + 1
		expectEqual("red.tga pixel " .. i, table.concat({ red:byte(at, at + 3) }, ","), "0,0,255," .. 30 * i)
	end
	expectEqual("grey.bmp listed", image.grey and image.grey.size.x, 4)

	-- Misuse, for the check script.
	imageTools.thumbnail("wide.bmp", "x.bmp")
	imageTools.bmpAToTga(1, 0, "0", "grey.bmp", "x.tga")
	imageTools.bmpAToTga(1, 0, 0, "grey.bmp", "nofolder/x.tga")
	texture.loadLibrary()
	texture.loadLibrary(3)
	texture.loadLibrary("none.kxt")

	engine.textureLevel = 2
end

-- Drawn in a frame, once the window shows.
local function thumbnail()
	writeBmp("wide.bmp", 512, 256, function(x, y) return 200, x % 256, y end)
	imageTools.thumbnail("wide.bmp", "thumb.bmp", 128)
	local thumb = fileBytes("thumb.bmp") or ""
	expectEqual("thumb.bmp size", #thumb > 26 and le(thumb, 19, 4) .. "x" .. le(thumb, 23, 4), "128x64")
	expectEqual("thumb.bmp length", #thumb, 54 + 128 * 64 * 3)
	-- The picture itself, not the cleared window: red 200 everywhere.
	local at = 54 + (32 * 128 + 64) * 3 + 1
	local r = thumb:byte(at + 2) or 0
	expectEqual("thumb.bmp red near 200", math.abs(r - 200) <= 8, true)
	-- One that writes nothing says so and does not say it saved.
	imageTools.thumbnail("wide.bmp", "thumb.png", 128)
end

function perframe()
	if engine.frame == 3 then thumbnail() end
	if engine.frame == 5 then
		finish()
	end
end
