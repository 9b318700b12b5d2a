-- Pictures for a case's script to load: dofile("bmp.lua") gives writeBmp.

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end

-- Writes a 24-bit BMP of width x height pixels of one colour (0 to 255 each).
function writeBmp(path, width, height, r, g, b)
	local row = string.rep(string.char(b, g, r), width)
	row = row .. string.rep("\0", (4 - #row % 4) % 4)
	local pixels = string.rep(row, height)
	local header = "BM" .. u32(54 + #pixels) .. u32(0) .. u32(54) .. u32(40) .. u32(width) .. u32(height) .. u16(1)
		.. u16(24) .. u32(0) .. u32(#pixels) .. u32(2835) .. u32(2835) .. u32(0) .. u32(0)
	local file = io.open(path, "wb")
	file:write(header .. pixels)
	file:close()
end
