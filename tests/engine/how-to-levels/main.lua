-- The how-to recipe "Switching and reloading levels" of docs/lua-api.md, run as written: the game
-- level is current after main() with the menu put aside; m switches to the menu and back; r reads
-- the game level afresh (a moved mesh is back in its place); no error reached the console. The
-- case presses the keys by setting their keyboard fields, as the keyboard's update does.
dofile("verdict.lua")
dofile("recipe.lua")

runRecipe("Switching and reloading levels")
local recipePerframe = perframe

local function levels()
	local list = levelManager.list()
	return list[0] .. ", " .. list[1] .. (list[2] and ", ..." or "")
end

function perframe()
	local frame = engine.frame
	if frame == 2 then
		expectEqual("the current level after main()", level.name, "game")
		expectEqual("the loaded levels", levels(), "menu, game")
		expect(objmenu and objmenu.title, "the menu's title is not kept as objmenu.title")
		expect(obj.block, "the game level has no block")
	end
	if frame == 3 or frame == 5 then keyboard.mDown = true end
	if frame == 7 then
		obj.block.pos.x = 5
		keyboard.rDown = true
	end
	recipePerframe()
	if frame == 3 then
		expectEqual("the current level after m", level.name, "menu")
		expect(obj.title, "the menu's title is not in obj")
	end
	if frame == 5 then expectEqual("the current level after m again", level.name, "game") end
	if frame == 7 then
		expectEqual("the current level after r", level.name, "game")
		expectEqual("the loaded levels after r", levels(), "menu, game")
		expectEqual("the block's place after r", obj.block and obj.block.pos.x, 0)
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
