-- Numbers and files a hostile script hands the engine: slot and parameter
-- numbers of a video panel, strand and particle counts past what a frame
-- draws, and a JPEG far too short for its sides. Each gives its console line
-- (checked in order in the script log by check) and the engine runs on.

dofile("verdict.lua")

local step = 0
local function mark()
	step = step + 1
	print("#" .. step)
end

local function corner(x, z) return {pos = {x = x, y = -3, z = z}, normal = {x = 0, y = 1, z = 0}, uv = {x = 0, y = 0}} end

function main()
	level.add("ground", "mesh")
	obj.ground:addPolygon({corner(-4, 2), corner(4, 2), corner(0, -4)})
	level.add("grass", "hair")
	obj.grass:setObject("ground")
	level.add("rain", "particle")
	level.add("sparks", "particle2d")
	level.add("screen", "videopanel")

	mark() obj.screen:autoplay(2^31, true)
	mark() obj.screen:frame(1e7)
	mark() obj.screen:shaderParameter(1e7)
end

-- Each step on a frame of its own, so that its line comes from that frame's drawing.
local steps = {
	[3] = function() mark() obj.grass.number = 1 / 0 end,
	[5] = function() mark() obj.grass.number = 1e6 end,
	[7] = function() mark() obj.rain.number = 1e6 end,
	[9] = function() mark() obj.sparks.number = 1e6 end,
	[11] = function() mark() obj.rain:load("tiny.jpg") end,
	[13] = function() mark() end,
}

function perframe()
	if steps[engine.frame] then steps[engine.frame]() end
	if engine.frame == 16 then
		expectEqual("strands", obj.grass.number, 100)
		expectEqual("particles", obj.rain.number, 100)
		expectEqual("2D particles", obj.sparks.number, 100)
		finish()
	end
end
