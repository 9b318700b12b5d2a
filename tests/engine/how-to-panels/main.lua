-- The how-to recipe "Text and image panels" of docs/lua-api.md, run as written: the picture sits
-- 20 pixels from the window's top-left corner at its own size, the text panel counts the frames
-- and its text shows against the background, and no error reached the console. (The engine's cursor, at the window's corner, is hidden.)
dofile("verdict.lua")
dofile("bmp.lua")
dofile("shot.lua")
dofile("recipe.lua")

writeBmp("logo.bmp", 64, 32, 255, 0, 255)
runRecipe("Text and image panels")
local recipePerframe = perframe
mouse.visible = false

function perframe()
	recipePerframe()
	if engine.frame == 5 then engine.saveFramebuffer("shot.tga") end
	if engine.frame == 6 then
		expectEqual("the counter's text", obj.counter:text(), "frame 6")
		expectEqual("the logo's size", obj.logo.scale.x .. " x " .. obj.logo.scale.y, "64 x 32")
		local shot, problem = readShot("shot.tga")
		if not shot then finish(problem) end
		local function isLogo(x, y)
			local r, g, b = shot.pixel(x, y)
			return r > 200 and g < 60 and b > 200
		end
		expect(isLogo(21, 21) and isLogo(82, 50), "the logo does not cover 20, 20 to 84, 52")
		expect(not isLogo(18, 30) and not isLogo(86, 30) and not isLogo(50, 54), "the logo reaches beyond its size")
		expectShown(shot, {shot.pixel(shot.width / 2, shot.height / 2)}, {{"the counter", 20, 140, 60, 150, 0.1}})
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
