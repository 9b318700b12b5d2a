-- The sample game's look (its own scripts, brought in by prepare), walked
-- through as a player would see it: once the scene stands, the game's frame
-- stops (so that nothing it moves moves on) and the camera goes to each of
-- its effects in turn, shooting what it sees, with the effect and without it
-- where that tells it apart. Each shot is checked to show something, not a
-- flat picture: the start view as a whole; the orb lit on one side and dark
-- on the other, with a halo that grows and fades with its hum; a wall below
-- the glow's threshold and no red fringe over it; the planets shaded by the
-- sun, and the sun's grainy picture; the pedestal's stone picture; the sparks
-- round the sun; the grass and its sway in the wind; the sign's words and
-- its board.

dofile("verdict.lua")
dofile("shot.lua")
dofile("sample-main.lua")

local gameFrame = perframe

-- Where the camera's eye sees a point: window pixels from the top left, and
-- the pixels a unit spans there. The eye is at the camera's position raised
-- by the headset's extra height, turned by its yaw only (the engine's own
-- degrees to radians), with the camera's vertical field of view.
local function project(x, y, z)
	local w, h = engine.window.size.x, engine.window.size.y
	local a = camera.rot.y / 57.29
	local dx = x - camera.pos.x
	local dy = y - camera.pos.y - engine.rift.extraHeight
	local dz = z - camera.pos.z
	local depth = -dx * math.sin(a) - dz * math.cos(a)
	local right = dx * math.cos(a) - dz * math.sin(a)
	local unit = h / 2 / math.tan(math.rad(camera.fov) / 2) / depth
	return w / 2 + right * unit, h / 2 - dy * unit, unit
end

-- The camera at the given distance from a point, on the given bearing
-- (degrees round from +z towards +x), its eye at the point's height unless a
-- height is given, looking at it.
local function lookAt(x, y, z, distance, bearing, eyeHeight)
	local b = math.rad(bearing)
	camera.pos.x, camera.pos.z = x + distance * math.sin(b), z + distance * math.cos(b)
	camera.pos.y = (eyeHeight or y) - engine.rift.extraHeight
	camera.rot.x, camera.rot.z = 0, 0
	camera.rot.y = math.atan2(camera.pos.x - x, camera.pos.z - z) * 57.29
end

-- The middle of the window, where lookAt puts its point, and the pixels a
-- unit spans at that distance.
local function centred(distance)
	local w, h = engine.window.size.x, engine.window.size.y
	return w / 2, h / 2, h / 2 / math.tan(math.rad(camera.fov) / 2) / distance
end

-- The bearing (as lookAt takes it) a quarter turn round a point from the
-- orrery's sun: the camera there sees the point's sunlit half beside its
-- dark one.
local function besideTheSun(x, z)
	local c = orrery.centre
	return math.deg(math.atan2(c[1] - x, c[3] - z)) + 90
end

local function luminance(r, g, b) return 0.3 * r + 0.59 * g + 0.11 * b end

-- The pixels of a shot inside a disc (centre and radius in pixels) or a ring
-- (an inner radius too), every step-th column and row, handed to visit.
local function each(shot, cx, cy, radius, inner, visit)
	local step = radius > 60 and 2 or 1
	for y = math.max(0, math.floor(cy - radius)), math.min(shot.height - 1, math.ceil(cy + radius)), step do
		for x = math.max(0, math.floor(cx - radius)), math.min(shot.width - 1, math.ceil(cx + radius)), step do
			local d = math.sqrt((x - cx) ^ 2 + (y - cy) ^ 2)
			if d <= radius and d >= inner then visit(x, y, shot.pixel(x, y)) end
		end
	end
end

-- The pixels of a shot inside a box (left, top, width, height in pixels).
local function eachInBox(shot, left, top, width, height, visit)
	for y = math.max(0, math.floor(top)), math.min(shot.height - 1, math.floor(top + height) - 1) do
		for x = math.max(0, math.floor(left)), math.min(shot.width - 1, math.floor(left + width) - 1) do
			visit(x, y, shot.pixel(x, y))
		end
	end
end

-- How far apart the darkest and brightest tenth of the values lie: about 0
-- for a flat picture.
local function spread(values)
	if #values < 10 then return 0 end
	table.sort(values)
	return values[math.ceil(#values * 0.9)] - values[math.ceil(#values * 0.1)]
end

local function luminances(shot, cx, cy, radius, inner)
	local values = {}
	each(shot, cx, cy, radius, inner or 0, function(_, _, r, g, b) values[#values + 1] = luminance(r, g, b) end)
	return values
end

-- The share of the pixels in a disc or ring where two shots differ by more
-- than 40 in a colour.
local function changed(first, second, cx, cy, radius, inner)
	local count, differ = 0, 0
	each(first, cx, cy, radius, inner or 0, function(x, y, r, g, b)
		local r2, g2, b2 = second.pixel(x, y)
		count = count + 1
		if math.abs(r - r2) > 40 or math.abs(g - g2) > 40 or math.abs(b - b2) > 40 then differ = differ + 1 end
	end)
	return count > 0 and differ / count or 0
end

local function shoot(name) engine.saveFramebuffer(name .. ".tga") end
local function read(name)
	local shot, why = readShot(name .. ".tga")
	if not shot then expect(false, why) end
	return shot
end

-- The steps of the walk, one a frame once the scene stands: each sets up a
-- view, or shoots it a frame after it was set up.
local steps = {
	function()
		-- The scene as the game left it: the start view.
		camera.pos.x, camera.pos.y, camera.pos.z = 0, 9, 72
		camera.rot.x, camera.rot.y = 0, 0
	end,
	function() shoot("start") end,
	function()
		-- The orb at the top of its swell, half turned to the sun.
		orb.update(0.5)
		obj.orb.pos.y = orb.y
		lookAt(orb.x, orb.y, orb.z, 26, besideTheSun(orb.x, orb.z) - 45)
	end,
	function() shoot("orbLoud") end,
	function()
		orb.update(1.5)
		obj.orb.pos.y = orb.y
	end,
	function() shoot("orbQuiet") end,
	function()
		-- A wall straight ahead, east, its top against the sky.
		camera.pos.x, camera.pos.y, camera.pos.z = 0, 9, 30
		camera.rot.y = -90
	end,
	function() shoot("wall") end,
	function()
		-- Gale, the largest planet, from the side: half of it faces the sun.
		local p = obj.gale.pos
		lookAt(p.x, p.y, p.z, 16, besideTheSun(p.x, p.z))
	end,
	function() shoot("planet") end,
	function()
		-- The sun from the south, the sparks round it, then without them.
		local c = orrery.centre
		lookAt(c[1], c[2], c[3], 30, 0)
	end,
	function() shoot("sparks") end,
	function() obj.sunSparks.visible = false end,
	function() shoot("sun") end,
	function()
		obj.sunSparks.visible = true
		-- A face of the pedestal square on, from close by, the eye a little
		-- above its top: the faces look south-south-east and round.
		lookAt(0, 4, 0, 12, 22.5, 9)
	end,
	function() shoot("pedestal") end,
	function()
		-- The grass from the south, swaying; then without it.
		lookAt(grass.x, 0, grass.z, 16, 0, 9)
	end,
	function() shoot("grass1") end,
	function() end,
	function() shoot("grass2") end,
	function() obj.grass.visible = false end,
	function() shoot("bare") end,
	function()
		obj.grass.visible = true
		-- The sign alone, then without its words, then without its board.
	end,
	function() shoot("sign") end,
	function() obj.sign.visible = false end,
	function() shoot("board") end,
	function() obj.signBoard.visible = false end,
	function() shoot("noBoard") end,
}

local function check()
	local w, h = engine.window.size.x, engine.window.size.y

	local start = read("start")
	if start then
		local values = {}
		for y = 0, h - 1, 4 do
			for x = 0, w - 1, 4 do values[#values + 1] = luminance(start.pixel(x, y)) end
		end
		local s = spread(values)
		expect(s > 60, "the start view is flat: its brightness spreads over " .. s)
	end

	local loud, quiet = read("orbLoud"), read("orbQuiet")
	if loud and quiet then
		local cx, cy, unit = centred(26)
		local big = 3.3 * unit
		local shading = spread(luminances(loud, cx, cy, 0.8 * 2.7 * unit))
		expect(shading > 40, "the orb is not shaded: its brightness spreads over " .. shading)
		-- Just outside the larger of the two: the halo on the lit side, which
		-- the quiet orb lacks.
		local halo, count = 0, 0
		each(loud, cx, cy, 1.3 * big, 1.05 * big, function(x, y, _, _, b)
			local _, _, quietBlue = quiet.pixel(x, y)
			count = count + 1
			if b > quietBlue + 25 then halo = halo + 1 end
		end)
		local share = count > 0 and halo / count or 0
		expect(share > 0.05, string.format("no halo grows round the orb with its hum: %.3f of the ring bluer", share))
	end

	local wall = read("wall")
	if wall then
		local brightest = 0
		eachInBox(wall, w / 2 - 20, h / 2 + 10, 40, 20, function(_, _, r, g, b) brightest = math.max(brightest, r, g, b) end)
		expect(brightest < 204, "the wall is as bright as a light: " .. brightest)
		local fringe = 0
		eachInBox(wall, 0, 0, w, h, function(_, _, r, g, b)
			if r > g + 90 and r > b + 60 then fringe = fringe + 1 end
		end)
		expect(fringe < w * h / 500, "red fringes over the wall: " .. fringe .. " pixels")
	end

	local planet = read("planet")
	if planet then
		local cx, cy, unit = centred(16)
		local shading = spread(luminances(planet, cx, cy, 0.8 * 3.2 * unit))
		expect(shading > 35, "gale is not shaded: its brightness spreads over " .. shading)
		-- Its sunlit side is green, the planet's colour.
		local green = 0
		each(planet, cx, cy, 0.8 * 3.2 * unit, 0, function(_, _, r, g, b)
			if g > r + 20 and g > b + 20 and g > 100 then green = green + 1 end
		end)
		expect(green > 50, "gale's sunlit side is not green: " .. green .. " pixels")
	end

	local withSparks, sun = read("sparks"), read("sun")
	if withSparks and sun then
		local cx, cy, unit = centred(30)
		local greens = {}
		each(sun, cx, cy, 0.7 * 5 * unit, 0, function(_, _, _, g) greens[#greens + 1] = g end)
		local grain = spread(greens)
		expect(grain > 25, "the sun shows no picture: its green spreads over " .. grain)
		local sparks = changed(withSparks, sun, cx, cy, 2.5 * 5 * unit, 1.1 * 5 * unit)
		expect(sparks > 0.01, string.format("no sparks round the sun: %.4f of the ring changed", sparks))
	end

	local pedestal = read("pedestal")
	if pedestal then
		lookAt(0, 4, 0, 12, 22.5, 9)
		local face = 4 * math.cos(math.rad(22.5))
		local cx, cy, unit = project(face * math.sin(math.rad(22.5)), 4, face * math.cos(math.rad(22.5)))
		local stone = spread(luminances(pedestal, cx, cy, 1.2 * unit))
		expect(stone > 8, "the pedestal shows no stone picture: its brightness spreads over " .. stone)
	end

	local grass1, grass2, bare = read("grass1"), read("grass2"), read("bare")
	if grass1 and grass2 and bare then
		lookAt(grass.x, 0, grass.z, 16, 0, 9)
		local cx, cy, unit = project(grass.x, 1, grass.z)
		local radius = grass.radius * unit
		local grown = changed(grass1, bare, cx, cy, radius)
		expect(grown > 0.2, string.format("no grass on its bed: %.3f of it changed", grown))
		local blades = spread(luminances(grass1, cx, cy, radius))
		expect(blades > 30, "the grass is flat: its brightness spreads over " .. blades)
		local sway = changed(grass1, grass2, cx, cy, radius)
		expect(sway > 0.01, string.format("the grass does not sway: %.4f of it changed", sway))
	end

	local sign, board, noBoard = read("sign"), read("board"), read("noBoard")
	if sign and board and noBoard then
		-- Both panels are laid out in window pixels from their top left corner.
		local words = obj.sign
		local ink, count = 0, 0
		eachInBox(sign, words.pos.x, -words.pos.y, words.scale.x, words.scale.y, function(x, y, r, g, b)
			local r2, g2, b2 = board.pixel(x, y)
			count = count + 1
			if luminance(r, g, b) > luminance(r2, g2, b2) + 60 then ink = ink + 1 end
		end)
		local share = count > 0 and ink / count or 0
		expect(share > 0.03 and share < 0.6, string.format("the sign's words are missing: %.3f of their box inked", share))
		local plate = obj.signBoard
		local boardBox = {plate.pos.x, -plate.pos.y, plate.scale.x, plate.scale.y}
		local gold, values = 0, {}
		eachInBox(board, boardBox[1], boardBox[2], boardBox[3], boardBox[4], function(x, y, r, g, b)
			values[#values + 1] = luminance(r, g, b)
			if r > 150 and g > 110 and b < 110 and r > b + 60 then gold = gold + 1 end
		end)
		expect(gold > 300, "the board's gold rim is missing: " .. gold .. " pixels")
		local s = spread(values)
		expect(s > 20, "the board is flat: its brightness spreads over " .. s)
		local goldLeft = 0
		eachInBox(noBoard, boardBox[1], boardBox[2], boardBox[3], boardBox[4], function(_, _, r, g, b)
			if r > 150 and g > 110 and b < 110 and r > b + 60 then goldLeft = goldLeft + 1 end
		end)
		expect(goldLeft < 30, "gold where the board was hidden: " .. goldLeft .. " pixels")
	end
end

-- The game runs until its scene stands and its sounds have started; then
-- the walk, one step a frame.
local current = 0
function perframe()
	if current == 0 then
		gameFrame()
		if engine.frame >= 8 and fps > 0 and obj.sun and obj.grass then
			physics.gravity.y = 0
			-- The orrery as the game starts it, whatever time the scene took to
			-- stand (a busy machine takes longer): no planet then stands between
			-- the camera and the sun.
			orrery.update(0)
			current = 1
		end
		return
	end
	if steps[current] then
		steps[current]()
		current = current + 1
		return
	end
	check()
	finish()
end
