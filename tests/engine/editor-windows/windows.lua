-- What the editor's windows show in a frame saved by engine.saveFramebuffer.
dofile("shot.lua")

-- How many pixels of the overlay rectangle (left, top, right, bottom; y 0 at
-- the top edge and negative below it) are within 12 of the colour.
local function count(shot, left, top, right, bottom, r, g, b)
	local found = 0
	for y = -top, -bottom do
		for x = left, right do
			local pr, pg, pb = shot.pixel(x, y)
			if math.abs(pr - r) <= 12 and math.abs(pg - g) <= 12 and math.abs(pb - b) <= 12 then
				found = found + 1
			end
		end
	end
	return found
end

-- The overlay y of the middle of the explorer's second line: the rows of
-- white text in the lines' column come in runs, one a line. The top bar's
-- buttons (50 pixels high) lie over the window, so the column is read below.
function secondLine(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local runs, inside, first = 0, false, 0
	for y = 51, 200 do
		local white = false
		for x = 300, 380 do
			local r, g, b = shot.pixel(x, y)
			if r > 200 and g > 200 and b > 200 then white = true break end
		end
		if white and not inside then
			runs, first = runs + 1, y
		elseif inside and not white and runs == 2 then
			return -math.floor((first + y - 1) / 2)
		end
		inside = white
	end
	return "no second line"
end

-- "red" when the explorer line around the overlay y shows red text.
function lineColour(path, y)
	local shot, why = readShot(path)
	if not shot then return why end
	return count(shot, 300, y + 6, 380, y - 6, 255, 0, 0) > 10 and "red" or "not red"
end

-- "shown" when the properties window's width field (its inner box, not
-- active) and the Collide box's outer square are where they belong.
function propertiesBoxes(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local height = shot.height
	local field = count(shot, 174, 104 - height, 226, 86 - height, 51, 77, 51)
	local collide = count(shot, 60, -85, 79, -86, 51, 128, 51)
	if field > 300 and collide > 15 then return "shown" end
	return "field " .. field .. " collide " .. collide
end

-- "shown" when the new-object menu's grey box lies over the dark band below
-- the top bar, right of its help text.
function newMenuBox(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local grey = count(shot, 190, -90, 240, -125, 128, 128, 128)
	return grey > 51 * 36 * 0.9 and "shown" or "not shown"
end
