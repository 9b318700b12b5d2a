-- A 4 x 4 RGBA picture loaded for pixel access: getValue and setValue on the
-- image entry, then a saved copy read back byte by byte. Pixel (1, 2), counted
-- from the bottom row, holds the bytes 10, 20, 30, 40.

dofile("verdict.lua")

local function u16(n) return string.char(n % 256, math.floor(n / 256)) end

-- An uncompressed 32-bit TGA, bottom row first, B, G, R, A per pixel.
local function writeTga(name, pixelAt)
	local parts = { string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0), u16(4), u16(4), string.char(32, 0) }
	for y = 0, 3 do
		for x = 0, 3 do
			local r, g, b, a = pixelAt(x, y)
			parts[#parts + 1] = string.char(b, g, r, a)
		end
	end
	local file = io.open(name, "wb")
	file:write(table.concat(parts))
	file:close()
end

writeTga("pix.tga", function(x, y)
	if x == 1 and y == 2 then return 10, 20, 30, 40 end
	return x * 16, y * 16, 100, 255
end)

local function bytes(v)
	local function b(c) return math.floor(c * 255 + 0.5) end
	return b(v.r) .. "," .. b(v.g) .. "," .. b(v.b) .. "," .. b(v.a)
end

function main()
	expectEqual("load", texture.load("pix.tga"), true)
	local pix = image.pix
	expectEqual("entry", pix and pix.name, "pix")
	expectEqual("size", pix.size.x .. "x" .. pix.size.y .. "x" .. pix.bytesPerPixel, "4x4x4")
	expectEqual("getValue(1, 2)", bytes(pix:getValue(1, 2)), "10,20,30,40")
	expectEqual("getValue(1.5, 2)", bytes(pix:getValue(1.5, 2)), "0,0,0,0")
	expectEqual("getValue(4, 0)", bytes(pix:getValue(4, 0)), "0,0,0,0")
	pix:setValue(0, 0, 2, -1, 0.5)
	expectEqual("after setValue(0, 0, 2, -1, 0.5)", bytes(pix:getValue(0, 0)), "255,0,127,255")
	pix:setValue(3, 3, 0, 1, 0, 0.2)
	expectEqual("after setValue with alpha", bytes(pix:getValue(3, 3)), "0,255,0,51")
	pix:setValue(4, 0, 1, 1, 1)
	pix:setValue(0, -1, 1, 1, 1)
	pix:save("copy.tga")

	-- The copy holds the changed pixels in file order: B, G, R, A, bottom row first.
	local file = io.open("copy.tga", "rb")
	local data = file and file:read("*a") or ""
	if file then file:close() end
	expectEqual("copy length", #data, 18 + 64)
	local function filePixel(x, y)
		local at = 18 + (y * 4 + x) * 4 + 1
		return table.concat({ data:byte(at, at + 3) }, ",")
	end
	expectEqual("copy (0, 0)", filePixel(0, 0), "127,0,255,255")
	expectEqual("copy (1, 2)", filePixel(1, 2), "30,20,10,40")
	expectEqual("copy (3, 3)", filePixel(3, 3), "0,255,0,51")
	expectEqual("copy header", data:sub(1, 18), string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0) .. u16(4) .. u16(4) .. string.char(32, 0))

	finish()
end
