-- What is drawn over the view in window pixels: a map of the plaza in the
-- bottom right corner made of circle and 2D line shapes, and the mouse
-- cursor, whose picture this script draws into an image at start.

overlay = {}

-- An arrow with its tip in the top left corner: drawn pixel by pixel into a
-- new image (texture.add), saved, and loaded as the cursor. The arrow is
-- white with a dark rim, so the cursor colour tints its inside only.
local function drawCursor()
	local side = 32
	local outline = {{0, 0}, {0, 21}, {5, 16}, {9, 25}, {13, 23}, {9, 15}, {16, 15}}
	local function inside(x, y)
		local crossings = 0
		for i = 1, #outline do
			local a, b = outline[i], outline[i % #outline + 1]
			if (a[2] > y) ~= (b[2] > y) and x < a[1] + (y - a[2]) / (b[2] - a[2]) * (b[1] - a[1]) then
				crossings = crossings + 1
			end
		end
		return crossings % 2 == 1
	end
	texture.add("cursor", side, side, 4)
	local picture = image.cursor
	for row = 0, side - 1 do
		for x = 0, side - 1 do
			-- Rows of an image count from the bottom; the arrow is drawn from the top.
			local y = side - 1 - row
			local px, py = x + 0.5, row + 0.5
			if inside(px, py) then
				local rim = not (inside(px - 1.2, py) and inside(px + 1.2, py) and inside(px, py - 1.2) and inside(px, py + 1.2))
				if rim then picture:setValue(x, y, 0.1, 0.1, 0.15, 1) else picture:setValue(x, y, 1, 1, 1, 0.95) end
			else
				picture:setValue(x, y, 0, 0, 0, 0)
			end
		end
	end
	picture:save("cursor.tga")
	mouse.load("cursor.tga")
end

function overlay.start() drawCursor() end

local map = {size = 90, scale = 80 / plaza.radius}

-- The circles of the map (window pixels: x to the right, y up from the top
-- at 0): radius, colour, alpha and line thickness. The planets' dots are
-- named by orrery.lua.
local circles = {
	{name = "mapPlaza", radius = plaza.radius * map.scale, colour = {0.9, 0.85, 0.75}, alpha = 0.7, thickness = 2},
	{name = "mapSun", radius = 3, colour = {1, 0.8, 0.3}, alpha = 1, thickness = 2},
	{name = "mapOrb", radius = orb.range * map.scale, colour = {0.4, 0.6, 1}, alpha = 0.6, thickness = 1},
}
for _, planet in ipairs(orrery.planets) do
	circles[#circles + 1] = {name = planet.dot, radius = 2, colour = planet.colour, alpha = 1, thickness = 2}
end
circles[#circles + 1] = {name = "mapComet", radius = 2, colour = {0.8, 0.95, 1}, alpha = 1, thickness = 2}
circles[#circles + 1] = {name = "mapYou", radius = 3.5, colour = {1, 1, 1}, alpha = 1, thickness = 2}

local function setUpCircle(shape, circle)
	shape.scale.x, shape.scale.y = circle.radius, circle.radius
	shape.color.r, shape.color.g, shape.color.b, shape.color.a =
		circle.colour[1], circle.colour[2], circle.colour[3], circle.alpha
	shape.thickness = circle.thickness
end

local function setUpHeading(line)
	line.thickness = 2
	line.color.r, line.color.g, line.color.b, line.color.a = 1, 1, 1, 1
end

function overlay.keep()
	for _, circle in ipairs(circles) do elements.get(circle.name, "circle", setUpCircle, circle) end
	elements.get("mapHeading", "line2d", setUpHeading)
end

-- The window position of a place on the plaza: north (-z) is up.
local function onMap(x, z)
	local width, height = engine.window.size.x, engine.window.size.y
	local cx, cy = width - map.size - 12, -(height - map.size - 12)
	return cx + x * map.scale, cy - z * map.scale
end

local function put(name, x, z)
	local pos = obj[name].pos
	pos.x, pos.y = onMap(x, z)
end

function overlay.update(t)
	put("mapPlaza", 0, 0)
	put("mapSun", 0, 0)
	put("mapOrb", orb.x, orb.z)
	for _, planet in ipairs(orrery.planets) do put(planet.dot, planet.x, planet.z) end
	put("mapComet", comet.x, comet.z)
	put("mapYou", camera.pos.x, camera.pos.z)
	-- The camera looks down -z when its yaw (rot.y, degrees) is 0, and turns left as it grows.
	local yaw = math.rad(camera.rot.y)
	local heading = obj.mapHeading
	heading.pos.x, heading.pos.y = onMap(camera.pos.x, camera.pos.z)
	heading.scale.x, heading.scale.y = -14 * math.sin(yaw), 14 * math.cos(yaw)
end
