-- The how-to recipe "Particles" of docs/lua-api.md, run as written: white flakes show in the
-- scene, and only the flakes: the picture the recipe loads is a white disc on black, and none of
-- its black corners shows (a picture without alpha would show each flake as a square with them);
-- orange sparks show around where the 2D system bears them, and no error reached the console.
-- (The engine's cursor, at the window's corner, is hidden.)
dofile("verdict.lua")
dofile("shot.lua")
dofile("recipe.lua")

-- The flake as a newcomer draws it, 16 pixels a side: a white disc on black, in a BMP (no alpha)
-- and in a 32-bit TGA whose alpha is the disc.
local side = 16
local function inDisc(x, y) return (x - 7.5) ^ 2 + (y - 7.5) ^ 2 <= 36 end
local function writeFlake(path, header, pixel)
	local pixels = {}
	for y = 0, side - 1 do
		for x = 0, side - 1 do pixels[#pixels + 1] = pixel(inDisc(x, y)) end
	end
	local file = io.open(path, "wb")
	file:write(header .. table.concat(pixels))
	file:close()
end
local function u16(n) return string.char(n % 256, math.floor(n / 256)) end
local function u32(n) return u16(n % 65536) .. u16(math.floor(n / 65536)) end
writeFlake("flake.bmp", "BM" .. u32(54 + side * side * 3) .. u32(0) .. u32(54) .. u32(40) .. u32(side) .. u32(side)
	.. u16(1) .. u16(24) .. u32(0) .. u32(side * side * 3) .. u32(2835) .. u32(2835) .. u32(0) .. u32(0),
	function(inside) return inside and "\255\255\255" or "\0\0\0" end)
writeFlake("flake.tga", "\0\0\2" .. string.rep("\0", 9) .. u16(side) .. u16(side) .. "\32\8",
	function(inside) return inside and "\255\255\255\255" or "\0\0\0\0" end)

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
		-- Black lies nowhere between the letterbox bars but in a flake's corners: the background is dark blue.
		local corners = count(shot, 0, 100, shot.width - 1, shot.height - 101, function(r, g, b)
			return r < 10 and g < 10 and b < 10
		end)
		expect(flakes > 20, "white flakes: " .. flakes .. " pixels")
		expectEqual("black pixels of the flakes' corners", corners, 0)
		expect(sparks > 20, "orange sparks: " .. sparks .. " pixels")
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
