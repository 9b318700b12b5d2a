-- What the editor's feed shows in a frame saved by engine.saveFramebuffer.
dofile("shot.lua")

-- The height of a line of text in pixels: what a second line adds to a text
-- panel's measured height (the editor's feed uses the same font).
local function lineStep()
	level.add("feedProbe", "textpanel")
	obj.feedProbe.visible = false
	obj.feedProbe:text("X")
	local one = obj.feedProbe.scale.y
	obj.feedProbe:text("X\nX")
	return obj.feedProbe.scale.y - one
end

-- How many of the feed's lines in the saved frame hold red text, counted
-- from the lowest one up until one does not: the lowest line's top lies 30
-- pixels above the bottom bar, each line one line's height above the one
-- below it, right-aligned left of the right bar.
function redLines(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local step = lineStep()
	local red = function(r, g, b) return r > 150 and g < 90 and b < 90 end
	local lines = 0
	for top = shot.height - 80, 50, -step do
		if countPixels(shot, math.floor(shot.width / 2), top, shot.width - 52, top + step - 1, red) < 50 then break end
		lines = lines + 1
	end
	return lines
end

-- Whether the 3D view (inside the letterbox bars) shows the editor's black
-- background: "black" when more than half of it is black (the grid's lines
-- are the rest).
function background(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local area = {60, 100, shot.width - 60, shot.height - 100}
	local all = countPixels(shot, area[1], area[2], area[3], area[4], function() return true end, 7)
	local black = countPixels(shot, area[1], area[2], area[3], area[4], function(r, g, b) return r + g + b < 30 end, 7)
	if black > all / 2 then return "black" end
	return black .. " black of " .. all
end
