-- A menu's panels whose handlers change levels, clicked by the script itself
-- (it sets mouse.pos and the button's flag in perframe, which the frame's
-- overlay picking then reads). "load" loads a level into the menu: the load's
-- progress screen draws the panels again and must not call the handler
-- again. "start" makes a new level current, loads the game into it and
-- deletes the menu, during the drawing of the menu.

dofile("verdict.lua")

local calls = {load = 0, start = 0}

local function button(name, x, handler)
	level.add(name, "panel")
	obj[name].pos.x, obj[name].pos.y = x, -10
	obj[name].scale.x, obj[name].scale.y = 100, 100
	obj[name].onMouseLUp = function()
		calls[name] = calls[name] + 1
		handler()
	end
end

function main()
	engine.loadProgressive = true
	level.name = "menu"
	button("load", 10, function()
		if calls.load > 1 then finish("load's handler ran again during its load") end
		level.load("game.kxl")
	end)
	button("start", 200, function()
		levelManager.new()
		level.name = "game"
		level.load("game.kxl")
		levelManager.delete("menu")
	end)
end

local function click(x)
	mouse.pos.x, mouse.pos.y = x, -50
	mouse.lUp = true
end

function perframe()
	if engine.frame == 3 then click(50) end
	if engine.frame == 5 then
		expectEqual("calls of load's handler", calls.load, 1)
		expect(obj.m80 ~= nil, "the handler's load did not load")
		click(250)
	end
	if engine.frame == 7 then
		expectEqual("calls of start's handler", calls.start, 1)
		expectEqual("current level", level.name, "game")
		local names = levelManager.list()
		expectEqual("loaded levels", names[0] .. " " .. tostring(names[1]), "game nil")
		expect(obj.m80 ~= nil and obj.start == nil, "obj is not the game's")
		finish()
	end
end
