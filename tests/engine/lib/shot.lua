-- Shooting a scene and reading the frame back. dofile("shot.lua") gives
-- plainView, readShot, readShots, countPixels, boxInShot and expectShown.

-- A picture to shoot: no glow, no widescreen bars, a black background and a
-- camera that stays at (0, 0, z) looking down -z.
function plainView(z)
	physics.gravity.y = 0
	engine.glow.on = false
	engine.widescreen.on = false
	fog.color.r, fog.color.g, fog.color.b = 0, 0, 0
	camera.pos.x, camera.pos.y, camera.pos.z = 0, 0, z
end

-- What engine.saveFramebuffer wrote: a 24-bit TGA with packed rows, bottom
-- row first.

-- The shot in the file as {width, height, pixel(x, y) -> r, g, b} with y from
-- the top; nil and the reason when the file is missing or not such a TGA.
function readShot(path)
	local file = io.open(path, "rb")
	if not file then return nil, "no " .. path end
	local data = file:read("*a")
	file:close()
	if #data < 18 or data:byte(3) ~= 2 or data:byte(17) ~= 24 then return nil, path .. " is no 24-bit TGA" end
	local width = data:byte(13) + 256 * data:byte(14)
	local height = data:byte(15) + 256 * data:byte(16)
	if #data ~= 18 + width * height * 3 then return nil, path .. " has " .. #data .. " bytes" end
	local shot = {width = width, height = height}
	function shot.pixel(x, y)
		local at = 18 + ((height - 1 - y) * width + x) * 3 + 1
		local b, g, r = data:byte(at, at + 2)
		return r, g, b
	end
	return shot
end

-- The shots in two files, or nil and the reason the first missing one is missing.
function readShots(firstPath, secondPath)
	local first, why = readShot(firstPath)
	if not first then return nil, why end
	local second, why2 = readShot(secondPath)
	if not second then return nil, why2 end
	return first, second
end

-- How many pixels of a shot inside the rectangle (columns left to right, rows
-- top to bottom counted from the top edge; every step-th one each way, 1 when
-- not given) pass the test, a function of r, g, b.
function countPixels(shot, left, top, right, bottom, test, step)
	local count = 0
	for y = top, bottom, step or 1 do
		for x = left, right, step or 1 do
			if test(shot.pixel(x, y)) then count = count + 1 end
		end
	end
	return count
end

-- The box of a shot (left, top, right, bottom) that the rectangle x0 to x1, y0 to y1 of the plane
-- z = 0 covers, seen from a camera at 0, 0, distance as a level's camera starts: its field of view
-- of 90 degrees spans the window's height, and the view is drawn from engine.rift.ipd (0.5) to the
-- left of the camera.
function boxInShot(shot, distance, x0, y0, x1, y1)
	local perUnit = shot.height / 2 / distance
	local function column(x) return math.floor(shot.width / 2 + (x + 0.5) * perUnit) end
	local function row(y) return math.floor(shot.height / 2 - y * perUnit) end
	return column(x0), row(y1), column(x1), row(y0)
end

-- Expects each thing to show in the shot against the background colour {r, g, b}: of the pixels
-- in its box (every second one each way) at least the share given differ from the background by
-- more than 40 (of 255) in some channel. Each thing is {what, left, top, right, bottom, share},
-- with rows counted from the top edge.
function expectShown(shot, background, things)
	local function differs(r, g, b)
		return math.max(math.abs(r - background[1]), math.abs(g - background[2]), math.abs(b - background[3])) > 40
	end
	for _, thing in ipairs(things) do
		local what, left, top, right, bottom, share = unpack(thing)
		local all = countPixels(shot, left, top, right, bottom, function() return true end, 2)
		local differing = countPixels(shot, left, top, right, bottom, differs, 2)
		expect(differing >= share * all, what .. " does not show: " .. differing .. " of " .. all
			.. " pixels differ from the background " .. table.concat(background, ", "))
	end
end
