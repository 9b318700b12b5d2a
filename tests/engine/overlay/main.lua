-- The overlay in the plain frame of a 1024 x 768 window: an image panel
-- loaded from "ui/red.bmp" at pos (100, -100) shows its top-left corner 100
-- pixels right of and below the window's; the default letterbox bars cover
-- the top 97 and the bottom 96 rows; one real click on the panel (xdotool,
-- started once the panel has been drawn) runs its onMouseLUp once; and the
-- engine's cursor from "cursor.bmp" is drawn upright at the pointer.

engine.title = "overlay case"
engine.window.size.x = 1024
engine.window.size.y = 768
fog.color.r, fog.color.g, fog.color.b = 1, 1, 1
-- No glow: after it the bars are drawn again with inner edges that fade into
-- the picture, and the hard edges are what this case measures.
engine.glow.on = false
dofile("verdict.lua")
dofile("shot.lua")

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end

-- A 24-bit BMP whose rows from the top are coloured by rowColour(row) as b, g, r bytes.
local function writeBmp(path, width, height, rowColour)
	local rows = {}
	for row = height - 1, 0, -1 do rows[#rows + 1] = string.rep(rowColour(row), width) end
	local pixels = table.concat(rows)
	local header = "BM" .. u32(54 + #pixels) .. u32(0) .. u32(54) .. u32(40) .. u32(width) .. u32(height)
		.. u16(1) .. u16(24) .. u32(0) .. u32(#pixels) .. u32(2835) .. u32(2835) .. u32(0) .. u32(0)
	local file = io.open(path, "wb")
	file:write(header .. pixels)
	file:close()
end

local red = string.char(0, 0, 255)
writeBmp("ui/red.bmp", 32, 32, function() return red end)
-- The cursor: green over blue.
writeBmp("cursor.bmp", 16, 16, function(row) return row < 8 and string.char(0, 255, 0) or string.char(255, 0, 0) end)

ups = 0
local shotAsked = false

function main()
	level.add("b", "panel")
	obj.b:load("ui/red.bmp")
	obj.b.pos.x, obj.b.pos.y = 100, -100
	obj.b.onMouseLUp = function()
		ups = ups + 1
		print("up")
	end
	mouse.load("cursor.bmp")
	mouse.visible = true
	mouse.virtual = true
end

local function colourAt(shot, x, y)
	local r, g, b = shot.pixel(x, y)
	return string.format("%d %d %d", r, g, b)
end

local function checkShot()
	local shot, problem = readShot("shot.tga")
	if not shot then return problem end
	local function expectColour(what, x, y, wanted)
		expectEqual(what .. " at " .. x .. ", " .. y, colourAt(shot, x, y), wanted)
	end
	expectColour("the panel's top-left pixel", 100, 100, "255 0 0")
	expectColour("the panel's bottom-right pixel", 131, 131, "255 0 0")
	expectColour("left of the panel", 99, 100, "255 255 255")
	expectColour("above the panel", 100, 99, "255 255 255")
	for _, row in ipairs({0, 96, 672, 767}) do expectColour("a bar's row", 700, row, "0 0 0") end
	for _, row in ipairs({97, 671}) do expectColour("the picture's row", 700, row, "255 255 255") end
	expectColour("the cursor's top half", 504, 402, "0 255 0")
	expectColour("the cursor's bottom half", 504, 413, "0 0 255")
	expectColour("left of the cursor", 498, 402, "255 255 255")
end

function perframe()
	-- The panel has a box once it has been drawn: click from then on.
	if engine.frame == 3 then os.execute("./click", "") end
	local log = fileBytes("click.log") or ""
	if log:find("FAILED") then finish("the click helper failed:\n" .. log) end
	if shotAsked then
		checkShot()
		expectEqual("handled releases", ups, 1)
		finish()
	end
	if log:find("DONE") and ups > 0 and mouse.pos.x == 500 and mouse.pos.y == -400 then
		engine.saveFramebuffer("shot.tga")
		shotAsked = true
	end
end
