-- 3D particle systems and hair from a script: their tables' fields and types,
-- the misuse lines of their methods (checked in order in the script log by
-- check), red lines falling, blue sprites, green strands that grow again with
-- a new tip colour, and a mesh deleted under its hair.

dofile("verdict.lua")
dofile("shot.lua")

local function u16(n) return string.char(n % 256, math.floor(n / 256) % 256) end

-- A 4 x 4 24-bit TGA of one colour.
local function writeTga(path, r, g, b)
	local file = io.open(path, "wb")
	file:write(string.char(0, 0, 2) .. string.rep("\0", 9) .. u16(4) .. u16(4) .. string.char(24, 0)
		.. string.rep(string.char(b, g, r), 16))
	file:close()
end

local particleFields = {
	life = "number", lifeRandom = "number", number = "number", type = "string", name = "string",
	orient = "string", ratio = "number", visible = "boolean", load = "function", on = "boolean",
	thickness = "number", color = "table", colorRandom = "table", area = "table", pos = "table",
	velocity = "table", velocityRandom = "table", scale = "table", scaleBias = "table", scaleRandom = "table",
	velocityJitterFreq = "table", velocityJitterAmp = "table",
}
local hairFields = {
	visible = "boolean", setObject = "function", loadWindMap = "function", loadDensityMap = "function",
	name = "string", curl = "number", stiffness = "number", number = "number", width = "number",
	length = "number", windVelocity = "table", windPower = "table", colorBase = "table",
	colorBaseRandom = "table", colorTip = "table", colorTipRandom = "table",
}

local function checkFields(kind, entry, fields)
	local count = 0
	for name, value in pairs(entry) do
		count = count + 1
		expectEqual(kind .. "." .. name, type(value), fields[name] or "no such field")
	end
	for name in pairs(fields) do expect(entry[name] ~= nil, kind .. " lacks " .. name) end
end

function main()
	plainView(15)
	writeTga("fx/drop.tga", 0, 0, 255)

	level.add("rain", "particle")
	local rain = obj.rain
	checkFields("particle", rain, particleFields)
	expectEqual("rain.color.r", rain.color.r, 1)
	expectEqual("rain.area.x", rain.area.x, 10)
	expectEqual("rain.scale.y", rain.scale.y, -1)
	expectEqual("rain.type", rain.type, "lines")
	expectEqual("rain.orient", rain.orient, "xyz")
	rain.number = 100.5
	expectEqual("a 3D number is a float", rain.number, 100.5)
	-- No rain until the first shot, whose frame gives birth to it (where no
	-- particle moves).
	rain.number = 0
	rain.pos.y = 3
	rain.velocity.y, rain.velocityRandom.y = -0.1, 0
	rain.life, rain.lifeRandom = 100000, 0

	level.add("drops", "particle")
	local drops = obj.drops
	drops.visible = false
	drops.color.g, drops.color.b = 1, 1
	drops.type = "sprite"
	drops.scale.x, drops.scale.y = 1, 1
	drops.area.x, drops.area.y, drops.area.z = 8, 4, 0
	drops.velocity.y, drops.velocityRandom.y = 0, 0
	drops.number = 30

	level.add("ground", "mesh")
	local function corner(x, z) return {pos = {x = x, y = -3, z = z}, normal = {x = 0, y = 1, z = 0}, uv = {x = 0, y = 0}} end
	obj.ground:addPolygon({corner(-4, 2), corner(4, 2), corner(0, -4)})
	level.add("grass", "hair")
	local grass = obj.grass
	checkFields("hair", grass, hairFields)
	grass.number = 200.7
	expectEqual("a hair number is an int", grass.number, 200)
	grass.visible = false
	grass.length, grass.curl, grass.width = 2, 0.1, 2
	grass.colorTipRandom.g, grass.colorBaseRandom.g = 0, 0

	print("#1") rain.load()
	print("#2") rain.load(5, "x.tga")
	print("#3") rain:load(5)
	print("#4") rain.load({}, "x.tga")
	print("#5") grass.setObject()
	print("#6") grass:setObject(5)
	print("#7") grass.setObject({}, "ground")
	print("#8") grass:setObject("nowhere")
	print("#9") grass:loadWindMap("nowhere.tga")
	print("#10") grass:loadDensityMap("nowhere.tga")
	print("#11") grass.loadWindMap(1)
	print("#12")
	drops:load("fx/drop.tga")
	grass:setObject("ground")
end

-- The pixels of a shot that pass the test: their count and mean y.
local function find(path, test)
	local shot, problem = readShot(path)
	if not shot then return 0, nil, problem end
	local sum, count = 0, 0
	for y = 0, shot.height - 1, 2 do
		for x = 0, shot.width - 1, 2 do
			if test(shot.pixel(x, y)) then sum, count = sum + y, count + 1 end
		end
	end
	return count, count > 0 and sum / count or nil
end

local function red(r, g, b) return r > 200 and g < 60 and b < 60 end
local function blue(r, g, b) return b > 200 and r < 60 and g < 60 end
local function green(r, g, b) return g > 100 and r < 60 and b < 60 end
local function brightGreen(r, g, b) return g > 230 and r < 60 and b < 60 end

-- The steps of the run, each on a frame of its own after the one before; the
-- rain's second shot waits until the particles have fallen for 10 time steps
-- (a unit at least), however fast the frames run.
local fallen = 0
local steps = {
	function() obj.rain.number = 100; engine.saveFramebuffer("rain1.tga") end,
	function() fallen = fallen + time; return fallen >= 10 end,
	function() engine.saveFramebuffer("rain2.tga") end,
	function() obj.rain.visible = false; obj.drops.visible = true end,
	function() engine.saveFramebuffer("drops.tga") end,
	function() obj.drops.visible = false; obj.grass.visible = true end,
	function() engine.saveFramebuffer("grass1.tga") end,
	function() obj.grass.colorTip.g = 1 end,
	function() engine.saveFramebuffer("grass2.tga") end,
	function() level.delete("ground") end,
	function() engine.saveFramebuffer("bare.tga") end,
	function()
		local lines, first = find("rain1.tga", red)
		local _, second = find("rain2.tga", red)
		expect(lines > 100, "no red lines: " .. lines)
		expect(first and second and second > first + 10, "the lines did not fall: "
			.. tostring(first) .. " then " .. tostring(second))
		expectEqual("red in the sprites' frame", (find("drops.tga", red)), 0)
		expect(find("drops.tga", blue) > 100, "no blue sprites")
		local strands = find("grass1.tga", green)
		expect(strands > 50, "no green strands: " .. strands)
		expectEqual("bright tips before", (find("grass1.tga", brightGreen)), 0)
		expect(find("grass2.tga", brightGreen) > 20, "the strands did not grow again with the new tip colour")
		expectEqual("hair without its mesh", (find("bare.tga", green)), 0)
		expectEqual("obj.ground after its deletion", obj.ground, nil)
		finish()
	end,
}

-- From the third frame on, one step a frame; a step that answers false is run
-- again on the next frame.
local current = 1
function perframe()
	if engine.frame < 3 or not steps[current] then return end
	if steps[current]() ~= false then current = current + 1 end
end
