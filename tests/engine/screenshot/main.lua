-- engine.saveFramebuffer in the plain path with a window 1023 pixels wide, whose
-- rows of RGB bytes are no multiple of 4: the frame reads exactly 1023 x 200 x 3
-- bytes (a padded read would overrun the buffer, which the sanitised build
-- reports), the engine goes on, and "shot.tga" holds the window as a 24-bit TGA
-- with packed rows, bottom row first. The fog colour fills the window; the
-- developer overlay in the top right corner shows the opaque blue picture of
-- the texture library written below, which it finds as "developer.kxt" in the
-- resource folder (so no alert either; the check script reads the log).

dofile("verdict.lua")

engine.window.size.x = 1023
engine.window.size.y = 200
fog.color.r, fog.color.g, fog.color.b = 1, 0.5, 0
-- No letterbox bars: the whole window shows the picture. No glow either: the
-- engine's programs are not beside this folder, and without them the glow
-- redraws the frame from its blurred copy.
engine.widescreen.on = false
engine.glow.on = false

local width, height = 1023, 200

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end

-- A library holding one stored file, "developer.tga": 4 x 4 pixels, 32 bits,
-- each B, G, R, A = 255, 0, 0, 255.
local function writeLibrary()
	local tga = string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0) .. u16(4) .. u16(4) .. string.char(32, 0)
		.. string.rep(string.char(255, 0, 0, 255), 16)
	local name = "developer.tga"
	local library = "KXT1" .. string.rep("\0", 256) .. u32(1)
		.. u32(#name) .. name .. "\0" .. u32(#tga) .. tga
	local file = io.open("developer.kxt", "wb")
	file:write(library)
	file:close()
end
writeLibrary()

-- The shot's pixel at x, y (y from the top) as r, g, b.
local function pixel(data, x, y)
	local at = 18 + ((height - 1 - y) * width + x) * 3 + 1
	local b, g, r = data:byte(at, at + 2)
	return r, g, b
end

local function near(data, x, y, r, g, b, tolerance)
	local pr, pg, pb = pixel(data, x, y)
	if math.abs(pr - r) > tolerance or math.abs(pg - g) > tolerance or math.abs(pb - b) > tolerance then
		return string.format("pixel %d,%d is %d %d %d, not about %d %d %d", x, y, pr, pg, pb, r, g, b)
	end
end

-- Nil when the shot is as expected, else what is wrong.
local function checkShot()
	local file = io.open("shot.tga", "rb")
	if not file then return "no shot.tga" end
	local data = file:read("*a")
	file:close()
	if #data ~= 18 + width * height * 3 then return "shot.tga has " .. #data .. " bytes" end
	local header = { data:byte(1, 18) }
	local expected = { 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, width % 256, math.floor(width / 256), height, 0, 24, 0 }
	for i = 1, 18 do
		if header[i] ~= expected[i] then return "header byte " .. (i - 1) .. " is " .. header[i] end
	end
	-- The fog colour, on both sides of the overlay and in the far corners.
	local problem = near(data, 100, 100, 255, 128, 0, 3) or near(data, 1022, 17, 255, 128, 0, 3)
		or near(data, 835, 17, 255, 128, 0, 3) or near(data, 1022, 199, 255, 128, 0, 3)
		or near(data, 500, 0, 255, 128, 0, 3)
	if problem then return problem end
	-- The overlay (x 840 to 1017, y 5 to 29): blue at half opacity over the fog colour.
	return near(data, 930, 17, 128, 64, 128, 12) or near(data, 845, 8, 128, 64, 128, 12)
		or near(data, 1012, 26, 128, 64, 128, 12)
end

function main() end

function perframe()
	if engine.frame == 3 then engine.saveFramebuffer("shot.tga") end
	-- A shot that cannot be written is said on the console (see check).
	if engine.frame == 4 then engine.saveFramebuffer("no-such-folder/shot.tga") end
	if engine.frame == 6 then
		finish(checkShot())
	end
end
