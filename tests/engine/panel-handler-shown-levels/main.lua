-- Two levels shown at once: "menu", put aside, holds the panels "play" and "quit"; the current
-- level holds a "play" of its own far from them. Presses on the menu's two panels (the script
-- sets mouse.pos and mouse.lDown, as the mouse's update does for a real press) call the menu's
-- own handlers: never the current level's "play", and "quit" although the current level has none.

dofile("verdict.lua")

local calls = {}

local function button(name, owner, x, y)
	level.add(name, "panel")
	obj[name].pos.x, obj[name].pos.y = x, y
	obj[name].scale.x, obj[name].scale.y = 100, 100
	obj[name].onMouseLDown = function() calls[#calls + 1] = owner .. " " .. name end
end

function main()
	level.name = "menu"
	button("play", "menu", 100, -100)
	button("quit", "menu", 300, -100)
	levelManager.new()
	level.name = "game"
	button("play", "game", 500, -400)
end

-- The mouse's update puts the pointer back where the real one is each frame: set it in the frame
-- of the press, and one frame before, since the picking reads boxes drawn in the previous frame.
local presses = {[5] = {150, -150}, [8] = {350, -150}}

function perframe()
	local at = presses[engine.frame] or presses[engine.frame + 1]
	if at then mouse.pos.x, mouse.pos.y = at[1], at[2] end
	if presses[engine.frame] then mouse.lDown = true end
	if engine.frame == 10 then
		expectEqual("handlers called", table.concat(calls, ", "), "menu play, menu quit")
		finish()
	end
end
