-- The how-to recipe "Saving and loading a level" of docs/lua-api.md, run as written: s writes the
-- built level to saved.kxl, l loads it into a new level, where the block is back with its place
-- and its red material; a second l loads it again in place of the first copy, not beside it; no
-- error reached the console. The case presses the keys by setting their
-- keyboard fields, as the keyboard's update does for a real key.
dofile("verdict.lua")
dofile("recipe.lua")

runRecipe("Saving and loading a level")
local recipePerframe = perframe

function perframe()
	local frame = engine.frame
	if frame == 3 then keyboard.sDown = true end
	if frame == 5 or frame == 7 then keyboard.lDown = true end
	recipePerframe()
	if frame == 3 then expect(os.fileExists("saved.kxl"), "s wrote no saved.kxl") end
	if frame == 7 then
		local levels = levelManager.list()
		expectEqual("the loaded levels", tostring(levels[0]) .. "," .. tostring(levels[1]) .. "," .. tostring(levels[2]),
			"built,loaded,nil")
		expectEqual("the current level", level.name, "loaded")
		local block = obj.block
		expect(block, "the loaded level has no block")
		if block then
			expectEqual("the block's height", block.pos.y, 2)
			expectEqual("the block's vertices", block:getVertexCount(), 3)
			expectEqual("the block's material", block:material(), "red")
		end
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
