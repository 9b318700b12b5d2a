-- A 2D particle system from a script: its table's fields and their types,
-- the load method's misuse lines (checked in order in the script log by
-- check), and squares drifting right between two saved frames.

engine.window.size.x = 1024
engine.window.size.y = 768
engine.widescreen.on = false
fog.color.r, fog.color.g, fog.color.b = 0, 0, 0
dofile("verdict.lua")
dofile("shot.lua")

local fields = {
	life = "number", lifeRandom = "number", load = "function", number = "number", type = "string",
	name = "string", ratio = "number", on = "boolean", color = "table", colorRandom = "table", area = "table",
	pos = "table", velocity = "table", velocityRandom = "table", scale = "table", scaleBias = "table",
	scaleRandom = "table", velocityJitterFreq = "table", velocityJitterAmp = "table",
}

local shots = {}

-- The mean x of the red pixels of a shot, and their count.
local function redCentre(path)
	local shot, problem = readShot(path)
	if not shot then return nil, problem end
	local sum, count = 0, 0
	for y = 0, shot.height - 1, 2 do
		for x = 0, shot.width - 1, 2 do
			local r, g, b = shot.pixel(x, y)
			if r > 200 and g < 50 and b < 50 then sum, count = sum + x, count + 1 end
		end
	end
	return count > 0 and sum / count or nil, count
end

function main()
	level.add("s", "particle2d")
	local s = obj.s
	for name, kind in pairs(fields) do expectEqual("type of " .. name, type(s[name]), kind) end
	expectEqual("colorRandom.a", s.colorRandom.a, 0)
	expectEqual("scale.y", s.scale.y, -1)
	expect(s.area.z == nil, "area has a z")
	s.number = 2.7
	expectEqual("number is an int", s.number, 2)

	print("#1") s.load()
	print("#2") s.load(5, "x.bmp")
	print("#3") s:load(5)
	print("#4") s.load({}, "x.bmp")
	print("#5") s:load("nope.bmp")
	print("#6")

	s.number = 20
	s.type = "quads"
	s.scale.x, s.scale.y = 8, 8
	s.color.r, s.color.g, s.color.b, s.color.a = 1, 0, 0, 1
	s.pos.x, s.pos.y = 100, -300
	s.area.x, s.area.y = 200, 100
	s.velocity.x, s.velocity.y = 1, 0
	s.velocityRandom.x, s.velocityRandom.y = 0, 0
	s.life, s.lifeRandom = 1000, 0
end

function perframe()
	if engine.frame == 3 then engine.saveFramebuffer("one.tga") end
	if engine.frame == 13 then engine.saveFramebuffer("two.tga") end
	if engine.frame == 14 then
		local first, count = redCentre("one.tga")
		local second = redCentre("two.tga")
		expect(first and count > 20, "no squares in the first frame: " .. tostring(count))
		expect(first and second and second > first + 5, "the squares did not drift right: "
			.. tostring(first) .. " then " .. tostring(second))
		finish()
	end
end
