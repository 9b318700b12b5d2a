-- Fonts from Lua: the developer font is published as font.developer (a bitmap
-- font has no size field); a font file written here loads under a name, and a
-- spacing set through its table doubles every advance from the next use on.

dofile("verdict.lua")

local function u32(n)
	return string.char(n % 256, math.floor(n / 256) % 256, math.floor(n / 65536) % 256, math.floor(n / 16777216) % 256)
end
local floatBits = { [0] = 0, [1] = 0x3F800000, [3] = 0x40400000 }

-- A 16 x 32 atlas of 2 x 2 cells holding one glyph, "a": a single pixel that
-- advances the pen by 3.
local function writeFont(path)
	local records = {}
	for code = 0, 127 do
		if code == 97 then
			records[#records + 1] = u32(floatBits[3]) .. u32(0) .. u32(0) .. u32(floatBits[1]) .. u32(1) .. u32(1)
				.. string.rep(u32(0), 4)
		else
			records[#records + 1] = string.rep(u32(0), 10)
		end
	end
	-- Code 97 is in column 1, row 12: pixel (2, 24).
	local plane = {}
	for y = 0, 31 do
		for x = 0, 15 do
			plane[#plane + 1] = (x == 2 and y == 24) and "\255" or "\0"
		end
	end
	local file = io.open(path, "wb")
	file:write("KXF1" .. string.rep("\0", 256) .. u32(16) .. u32(32) .. table.concat(records) .. table.concat(plane))
	file:close()
end

function main()
	expect(type(font.developer) == "table", "no font.developer")
	expectEqual("developer leading", font.developer and font.developer.leading, 1)
	expectEqual("developer size", font.developer and font.developer.size, nil)
	writeFont("fonts/big.kxf")
	text.loadFont("big", "fonts/big.kxf")
	expectEqual("big spacing", font.big.spacing, 1)
	expectEqual("width of aa", text.getSize("big", "aa").x, 4)
	font.big.spacing = 2
	print("spacing doubled")
end

function perframe()
	if engine.frame == 3 then
		expectEqual("width of aa at spacing 2", text.getSize("big", "aa").x, 7)
		expectEqual("smart width of aaa", text.getSizeSmart("big", "aaa").x, 13)
		finish()
	end
end
