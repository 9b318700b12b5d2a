-- The how-to recipe "Guarding keys while the console is shown" of docs/lua-api.md, run as
-- written: after a tab release the console is shown (its statistics are drawn at the top) and an
-- s press saves nothing; after a second tab release the console is gone and an s press saves the
-- level; no error reached the console. The case presses the keys by setting their keyboard
-- fields, as the keyboard's update does for a real key, and shoots on a black background.
dofile("verdict.lua")
dofile("shot.lua")
dofile("recipe.lua")

runRecipe("Guarding keys while the console is shown")
local recipeMain, recipePerframe = main, perframe

function main()
	recipeMain()
	plainView(0)
	mouse.visible = false
end

-- The bright pixels at the top of a shot, where the console writes its statistics.
local function brightAtTop(path)
	local shot, problem = readShot(path)
	if not shot then finish(problem) end
	local n = 0
	for y = 0, 40 do
		for x = 400, 700 do
			local r, g, b = shot.pixel(x, y)
			if r + g + b > 600 then n = n + 1 end
		end
	end
	return n
end

function perframe()
	local frame = engine.frame
	if frame == 3 or frame == 7 then keyboard.tabUp = true end
	if frame == 5 or frame == 9 then keyboard.sDown = true end
	recipePerframe()
	if frame == 4 then engine.saveFramebuffer("shown.tga") end
	if frame == 6 then expect(not os.fileExists("quick.kxl"), "s saved the level while the console was shown") end
	if frame == 8 then engine.saveFramebuffer("hidden.tga") end
	if frame == 10 then
		expect(os.fileExists("quick.kxl"), "s did not save the level once the console was gone")
		expect(brightAtTop("shown.tga") > 20, "the console was not shown after the first tab")
		expectEqual("bright pixels at the top after the second tab", brightAtTop("hidden.tga"), 0)
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
