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

local map = {size = 90, scale = 80 / plaza.radius}

-- A circle of the map (window pixels: x to the right, y up from the top at 0).
local function circle(name, radius, r, g, b, a, thickness)
	level.add(name, "circle")
	local c = obj[name]
	c.scale.x, c.scale.y = radius, radius
	c.color.r, c.color.g, c.color.b, c.color.a = r, g, b, a
	c.thickness = thickness or 1
	return c
end

-- The window position of a place on the plaza: north (-z) is up.
local function onMap(x, z)
	local width, height = engine.window.size.x, engine.window.size.y
	local cx, cy = width - map.size - 12, -(height - map.size - 12)
	return cx + x * map.scale, cy - z * map.scale
end

local function put(shape, x, z)
	shape.pos.x, shape.pos.y = onMap(x, z)
end

function overlay.build()
	drawCursor()
	put(circle("mapPlaza", plaza.radius * map.scale, 0.9, 0.85, 0.75, 0.7, 2), 0, 0)
	put(circle("mapSun", 3, 1, 0.8, 0.3, 1, 2), 0, 0)
	put(circle("mapOrb", orb.range * map.scale, 0.4, 0.6, 1, 0.6), orb.x, orb.z)
	for _, planet in ipairs(orrery.planets) do
		planet.dot = circle("map" .. planet.name, 2, planet.colour[1], planet.colour[2], planet.colour[3], 1, 2)
	end
	map.comet = circle("mapComet", 2, 0.8, 0.95, 1, 1, 2)
	map.you = circle("mapYou", 3.5, 1, 1, 1, 1, 2)
	level.add("mapHeading", "line2d")
	map.heading = obj.mapHeading
	map.heading.thickness = 2
	map.heading.color.r, map.heading.color.g, map.heading.color.b, map.heading.color.a = 1, 1, 1, 1
end

function overlay.update(t)
	for _, planet in ipairs(orrery.planets) do put(planet.dot, planet.x, planet.z) end
	put(map.comet, comet.x, comet.z)
	put(map.you, camera.pos.x, camera.pos.z)
	-- The camera looks down -z when its yaw (rot.y, degrees) is 0, and turns left as it grows.
	local yaw = math.rad(camera.rot.y)
	map.heading.pos.x, map.heading.pos.y = onMap(camera.pos.x, camera.pos.z)
	map.heading.scale.x, map.heading.scale.y = -14 * math.sin(yaw), 14 * math.cos(yaw)
end
