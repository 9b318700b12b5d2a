-- The how-to recipe "Particles" of docs/lua-api.md, run as written: white flakes show in the
-- scene and orange sparks around where the 2D system bears them, and no error reached the console.
-- (The engine's cursor, at the window's corner, is hidden.)
dofile("verdict.lua")
dofile("bmp.lua")
dofile("shot.lua")
dofile("recipe.lua")

writeBmp("flake.bmp", 8, 8, 255, 255, 255)
runRecipe("Particles")
mouse.visible = false

-- How many pixels of the shot within the box (x0, y0) to (x1, y1), every second one, pass the test.
local function count(shot, x0, y0, x1, y1, test)
	local n = 0
	for y = y0, y1, 2 do
		for x = x0, x1, 2 do
			if test(shot.pixel(x, y)) then n = n + 1 end
		end
	end
	return n
end

function perframe()
	if engine.frame == 30 then engine.saveFramebuffer("shot.tga") end
	if engine.frame == 31 then
		local shot, problem = readShot("shot.tga")
		if not shot then finish(problem) end
		local flakes = count(shot, 0, 100, shot.width - 1, shot.height - 101, function(r, g, b)
			return r > 200 and g > 200 and b > 200
		end)
		local sparks = count(shot, 300, 200, 700, 600, function(r, g, b) return r > 200 and g > 80 and g < 200 and b < 120 end)
		expect(flakes > 20, "white flakes: " .. flakes .. " pixels")
		expect(sparks > 20, "orange sparks: " .. sparks .. " pixels")
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
