-- A video panel from a script: its table's fields and their types, a picture
-- slot drawn through the panel's fragment program over the whole window in a
-- saved frame, a camera slot whose empty frame draws nothing, what the
-- methods give back, and their misuse lines (checked in order in the script
-- log by check).

engine.window.size.x = 1024
engine.window.size.y = 768
engine.widescreen.on = false
fog.color.r, fog.color.g, fog.color.b = 0, 0, 0
dofile("verdict.lua")
dofile("shot.lua")
dofile("bmp.lua")

local fields = {
	load = "function", shader = "function", shaderParameter = "function", autoplay = "function",
	fps = "function", frame = "function", name = "string", percent = "boolean", visible = "boolean",
	color = "table", scale = "table", pos = "table", rot = "table",
}

-- Shows texture 0 as it is: the panel's cyan colour would hide the red
-- picture in the fixed-function stages.
local program = "!!ARBfp1.0\nTEX result.color, fragment.texcoord[0], texture[0], 2D;\nEND\n"

local step = 0
local function mark()
	step = step + 1
	print("#" .. step)
end

function main()
	level.add("v", "videopanel")
	local v = obj.v
	for name, kind in pairs(fields) do expectEqual("type of " .. name, type(v[name]), kind) end
	expect(v.rot.x == nil and v.rot.z == 0, "rot publishes z alone")
	writeBmp("pics/1.bmp", 8, 8, 255, 0, 0)

	mark() v:load(1, "picture:pics/1.bmp")
	v:load(2, "camera:2")
	v:shader(program)
	v.color.r = 0
	mark() v.load(v, 1)
	mark() v.load(1, 1, "x")
	mark() v:load("1", "x")
	mark() v:load(1, 2)
	mark() v:shader()
	mark() v.shader(1, program)
	mark() v:shaderParameter(1, 2)
	mark() v.shaderParameter(1, 1)
	mark() v:shaderParameter("1")
	mark() v:shaderParameter(1, 2, 3, "4", 5)
	mark() v:autoplay(1)
	mark() v:autoplay(1, 1)
	mark() v:frame()
	mark() v.frame(2, 1)
	mark() v:fps("2")
	mark() v:fps(2, "x")
	mark() v:load(1, "movie:x")
	mark()

	local third = v:shaderParameter(3)
	expect(third and third.x == 0 and third.y == 0 and third.z == 0 and third.w == 0, "parameter 3 is not zero")
	expectEqual("frame without a source", v:frame(5), 0)
	expectEqual("rate of a camera never given one", v:fps(2), -1)
	v:fps(2, 30)
	expectEqual("rate set", v:fps(2), 30)
	expect(v.frame({ name = "ghost" }, 2) == nil, "a ghost panel gave a frame")
	v:load(1, "picture:pics/1.bmp")
end

function perframe()
	if engine.frame == 3 then engine.saveFramebuffer("panel.tga") end
	if engine.frame == 4 then
		local shot, problem = readShot("panel.tga")
		if not shot then finish(problem) return end
		-- The cursor lies at the top-left corner.
		for _, at in ipairs({ { 2, 60 }, { 60, 2 }, { 512, 384 }, { 1021, 2 }, { 2, 765 }, { 1021, 765 } }) do
			local r, g, b = shot.pixel(at[1], at[2])
			expect(r > 200 and g < 50 and b < 50, "not red at " .. at[1] .. ", " .. at[2] .. ": " .. r .. "," .. g .. "," .. b)
		end
		finish()
	end
end
