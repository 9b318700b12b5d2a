-- The how-to recipe "A lit textured mesh" of docs/lua-api.md, run as written: the middle of the
-- wall shows the grey picture tinted by the warm lamp, far brighter than the ambient light alone
-- (about 32) and darker than the picture drawn flat (160), the wall shows against the background
-- beside it, and no error reached the console.
dofile("verdict.lua")
dofile("bmp.lua")
dofile("shot.lua")
dofile("recipe.lua")

writeBmp("stone.bmp", 64, 64, 160, 160, 160)
writeBmp("lit.bmp", 16, 16, 255, 255, 255)
runRecipe("A lit textured mesh")

function perframe()
	if engine.frame == 5 then engine.saveFramebuffer("shot.tga") end
	if engine.frame == 6 then
		local shot, problem = readShot("shot.tga")
		if not shot then finish(problem) end
		local r, g, b = shot.pixel(shot.width / 2, shot.height / 2)
		local colour = r .. ", " .. g .. ", " .. b
		expect(r > 100 and r < 200, "the wall's middle is " .. colour .. ": not the lit picture")
		expect(r > g + 5 and g > b + 10, "the wall's middle is " .. colour .. ": not tinted by the lamp")
		-- The wall, 4 units wide 6 units away, spans a sixth of the picture's height each way.
		local x, y = shot.width / 2, shot.height / 2
		expectShown(shot, {shot.pixel(x - 300, y)}, {{"the wall", x - 60, y - 60, x + 60, y + 60, 0.9}})
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
