-- A click on a panel looks up its handler through the script's own metamethods: a strict
-- lookup that raises an error for a missing name, on the panel's entry and on the global
-- table (with obj gone). Each error goes to the console and the game goes on (see check).

dofile("verdict.lua")

local function strict(what)
	return {__index = function(_, key) error(what .. " has no " .. tostring(key)) end}
end

local function click()
	mouse.pos.x, mouse.pos.y = 50, -50
	mouse.lUp = true
end

local entry

function main()
	level.add("button", "panel")
	entry = obj.button
	entry.pos.x, entry.pos.y = 10, -10
	entry.scale.x, entry.scale.y = 100, 100
end

function perframe()
	if engine.frame == 3 then
		setmetatable(entry, strict("the button"))
		click()
	elseif engine.frame == 5 then
		obj = nil
		setmetatable(_G, strict("the game"))
		click()
	elseif engine.frame == 7 then
		setmetatable(_G, nil)
		finish()
	end
end
