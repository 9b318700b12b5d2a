-- Every press counts, however short: five clicks on a panel and five taps of a key, each press
-- and release sent together (xdotool), so that both often arrive between the same two frames;
-- each waits for the frames to have taken the one before (seen.txt).
-- The panel's onMouseLDown and onMouseLUp each run five times, down before up; the script sees
-- mouse.lDown, mouse.lUp, keyboard.qDown and keyboard.qUp five times each.

engine.title = "whole clicks case"
engine.window.size.x = 400
engine.window.size.y = 300
dofile("verdict.lua")
dofile("bmp.lua")

local counts = {panelDown = 0, panelUp = 0, lDown = 0, lUp = 0, qDown = 0, qUp = 0}
local order = {}

function main()
	engine.widescreen.on = false
	writeBmp("red.bmp", 64, 64, 255, 0, 0)
	level.add("target", "panel")
	obj.target:load("red.bmp")
	obj.target.pos.x, obj.target.pos.y = 100, -100
	obj.target.onMouseLDown = function()
		counts.panelDown = counts.panelDown + 1
		order[#order + 1] = "down"
	end
	obj.target.onMouseLUp = function()
		counts.panelUp = counts.panelUp + 1
		order[#order + 1] = "up"
	end
end

local doneAt
function perframe()
	-- The panel has a box once it has been drawn: click from then on.
	if engine.frame == 3 then os.execute("./click", "") end
	for _, name in ipairs({"lDown", "lUp"}) do
		if mouse[name] then counts[name] = counts[name] + 1 end
	end
	for _, name in ipairs({"qDown", "qUp"}) do
		if keyboard[name] then counts[name] = counts[name] + 1 end
	end
	local seen = io.open("seen.txt", "w")
	seen:write(counts.lDown .. " " .. counts.qDown)
	seen:close()
	local log = fileBytes("click.log") or ""
	if log:find("FAILED") then finish("the click helper failed:\n" .. log) end
	local all = true
	for _, n in pairs(counts) do all = all and n >= 5 end
	if log:find("DONE") then doneAt = doneAt or engine.frame end
	-- Every event has reached the window system once DONE is logged; the frames after it take them in.
	if all or (doneAt and engine.frame > doneAt + 60) then
		for name, n in pairs(counts) do expectEqual(name, n, 5) end
		expectEqual("the panel's calls", table.concat(order, " "), string.rep("down up ", 5):sub(1, -2))
		finish()
	end
end
