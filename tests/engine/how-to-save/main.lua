-- The how-to recipe "Saving and loading a level" of docs/lua-api.md, run as written: s writes the
-- built level to saved.kxl, l loads it into a new level, where the block is back with its place
-- and its red material; a second l loads it again in place of the first copy, not beside it; the
-- block shows against the background in the built level and in each loaded one, and what shows
-- after l is the loaded level's block (the built one is turned green before); no error reached
-- the console. The case presses the keys by setting their keyboard fields, as the keyboard's
-- update does for a real key.
dofile("verdict.lua")
dofile("shot.lua")
dofile("recipe.lua")

runRecipe("Saving and loading a level")
local recipePerframe = perframe

-- The shots, each with the block's colour in it, or nil for any colour.
local shots = {{"built.tga"}, {"loaded.tga", "red"}, {"loaded-again.tga", "red"}}

local function expectShots()
	for _, case in ipairs(shots) do
		local path, colour = case[1], case[2]
		local shot, problem = readShot(path)
		expect(shot, problem)
		if shot then
			-- Inside the block, a triangle with its right angle at 0, 2, 0 and 1 unit a side, 5 units away.
			local left, top, right, bottom = boxInShot(shot, 5, 0.1, 2.1, 0.4, 2.4)
			local background = {shot.pixel(shot.width / 2, shot.height / 2)}
			expectShown(shot, background, {{"the block in " .. path, left, top, right, bottom, 0.9}})
			if colour == "red" then
				local red = countPixels(shot, left, top, right, bottom, function(r, g, b) return r > 150 and g < 80 end, 2)
				expect(red > 0, "the block in " .. path .. " is not red: not the loaded level's")
			end
		end
	end
end

function perframe()
	local frame = engine.frame
	if frame == 3 then keyboard.sDown = true end
	if frame == 4 then mat.red.diffuse.r, mat.red.diffuse.g = 0, 1 end
	if frame == 5 or frame == 7 then keyboard.lDown = true end
	recipePerframe()
	if frame == 2 then engine.saveFramebuffer("built.tga") end
	if frame == 3 then expect(os.fileExists("saved.kxl"), "s wrote no saved.kxl") end
	if frame == 5 then engine.saveFramebuffer("loaded.tga") end
	if frame == 7 then
		engine.saveFramebuffer("loaded-again.tga")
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
	end
	if frame == 8 then
		expectShots()
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
