-- The how-to recipe "A click on a mesh" of docs/lua-api.md, run as written: a left press over
-- the door calls door("mouseLDown"), a press beside it calls nothing, and no error reached the
-- console. The case moves the level's triangle to the middle of the view and presses the button
-- by setting mouse.pos and mouse.lDown, as the mouse's update does for a real click.
dofile("verdict.lua")
dofile("recipe.lua")

runRecipe("A click on a mesh")
local recipeMain, recipePerframe = main, perframe

function main()
	recipeMain()
	obj.door.pos.x, obj.door.pos.y = -3, -3
	obj.door.scale.x, obj.door.scale.y = 6, 6
end

local function press(x, y)
	mouse.pos.x, mouse.pos.y = x, y
	mouse.lDown = true
end

function perframe()
	local width, height = engine.window.size.x, engine.window.size.y
	if engine.frame == 3 then press(10, -10) end
	if engine.frame == 5 then
		expect(not doorOpen, "a press beside the door opened it")
		press(width / 2, -height / 2)
	end
	recipePerframe()
	if engine.frame == 6 then
		expect(doorOpen, "a press on the door did not open it")
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
