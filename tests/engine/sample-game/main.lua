-- The sample game's own scripts (brought in by prepare), driven as a player
-- would: the camera walks forward for a while; then tab and ctrl-r, pressed
-- in the window, reload the level from the console, which takes its meshes
-- away and reads its file again, and the game makes its own again (its floor
-- baked again with the shadows of the start); levelManager.new() makes an
-- empty level current, and level.load brings a copy of the game's meshes into
-- it, which the game leaves alone; levelManager.show brings the game's level
-- back, and it runs on. The check reads the console lines the game left in
-- the script log.

dofile("verdict.lua")
dofile("sample-main.lua")
-- The window's own title, which press-keys finds it by.
engine.title = "sample game case"

local gameFrame = perframe
local step, stepFrame = "walk", 0
local function nextStep(name)
	step, stepFrame = name, engine.frame
end

local function keysLog()
	local file = io.open("keys.log", "r")
	if not file then return "" end
	local text = file:read("*a")
	file:close()
	return text
end

-- The scene is there and moves: the sun turns, the first planet goes round.
local sunTurn, emberX
local function expectRunning(when)
	expect(obj.tilesLight and obj.tilesLight.collide and obj.wall and obj.terrace and obj.pedestal,
		"the ground is missing " .. when)
	expect(obj.orb and obj.star180 and obj.comet0 and obj.mapYou, "the shapes are missing " .. when)
	expect(obj.sunSparks and obj.grass and obj.grassBed, "the sparks or the grass are missing " .. when)
	expect(obj.sign and obj.signBoard, "the sign is missing " .. when)
	expect(obj.pool and obj.polishedSlab, "the pool from pool.kxl is missing " .. when)
	-- The floor's light, baked when its tiles were made (beside the level file).
	expect(os.fileExists("pool_tilesLight.bmp") and os.fileExists("pool_tilesDark.bmp"),
		"the floor's baked lightmaps are missing " .. when)
	-- An instance drawing the moon mesh, half as large again.
	local moon = obj.moonOfGale2
	expect(moon and moon.scale and moon.scale.x == 1.5, "the instance of the moon is lost " .. when)
	if not (obj.sun and obj.ember) then
		expect(false, "the orrery is missing " .. when)
		return
	end
	expect(obj.sun.rot.y ~= sunTurn and obj.ember.pos.x ~= emberX, "the orrery stands still " .. when)
	sunTurn, emberX = obj.sun.rot.y, obj.ember.pos.x
end

-- The share of the pixel bytes of two pictures (bmp files of one size) that differ by more than a little.
local function differing(a, b)
	if not a or not b or #a ~= #b or #a <= 54 then return 1 end
	local count = 0
	for i = 55, #a do
		if math.abs(a:byte(i) - b:byte(i)) > 8 then count = count + 1 end
	end
	return count / (#a - 54)
end

local function elementCount()
	local count = 0
	for _ in pairs(obj) do count = count + 1 end
	return count
end

local sunBefore, sunAfter, copied, bakeBefore
function perframe()
	local since = engine.frame - stepFrame
	if step == "walk" then
		if engine.frame > 20 and engine.frame < 60 then keyboard.arrowUp = true end
		if engine.frame == 70 then
			expectRunning("at the start")
			sunBefore = obj.sun
			bakeBefore = fileBytes("pool_tilesLight.bmp")
			os.execute("./press-keys", "")
			nextStep("reload")
		end
	elseif step == "reload" then
		-- The reload took the sun away: the game has made another (or will in its frame).
		if obj.sun ~= sunBefore then
			nextStep("reloaded")
		elseif keysLog():find("FAILED") then
			finish("press-keys failed:\n" .. keysLog())
		elseif not keysLog():find("DONE") then
			stepFrame = engine.frame
		elseif since > 30 then
			-- The keys are with the window by now; a few frames take them.
			finish("ctrl-r did not reload the level")
		end
	elseif step == "reloaded" and since == 10 then
		expectRunning("after ctrl-r")
		-- The floor made again is baked again once its scene is placed: the
		-- light and shadows of the start (the sun on its rod has turned a
		-- little since; a bake without the scene's shadows differs in about an
		-- eighth of its bytes).
		expect(differing(fileBytes("pool_tilesLight.bmp"), bakeBefore) < 0.02,
			"the floor baked after ctrl-r lacks the shadows of its first bake")
		sunAfter = obj.sun
		-- The new level gets a copy of the game's meshes, which are not the game's to move.
		level.save("copy.kxl", true)
		levelManager.new()
		level.load("copy.kxl")
		copied = {count = elementCount(), sunTurn = obj.sun and obj.sun.rot.y}
		nextStep("new")
	elseif step == "new" and since == 10 then
		expect(copied.sunTurn ~= nil, "the level file brought no sun")
		expect(elementCount() == copied.count, "the game made elements in the new level")
		expect(obj.sun and obj.sun.rot.y == copied.sunTurn, "the game turned the new level's sun")
		-- A level is set aside under its name when another becomes current.
		level.name = "blank"
		levelManager.show("sample")
		nextStep("shown")
	elseif step == "shown" and since == 10 then
		expectRunning("after levelManager.show")
		expect(obj.sun == sunAfter, "the game remade its level's sun")
		finish()
	end
	gameFrame()
end
