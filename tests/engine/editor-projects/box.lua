-- Where the projects dialog's box lies in a frame saved by engine.saveFramebuffer.
dofile("shot.lua")

-- The box's own dark blue (0, 0, 0.5), apart from its lists' lighter blue and
-- the fade's darkened chrome.
local function boxBlue(r, g, b) return r < 30 and g < 30 and b > 100 and b < 160 end

-- The first and last of count steps from start on which test passes; nil when none does.
local function span(count, test)
	local first, last
	for i = 0, count - 1 do
		if test(i) then
			first = first or i
			last = i
		end
	end
	return first, last
end

-- box(path): "none" when no box is seen, else its size and its margins to the
-- window's left, right, top and bottom edges, read along a row between the
-- box's titles and lists and a column left of its lists and buttons.
function box(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local top, bottom = span(shot.height, function(y) return boxBlue(shot.pixel(shot.width / 2 - 295, y)) end)
	if not top then return "none" end
	local left, right = span(shot.width, function(x) return boxBlue(shot.pixel(x, top + 53)) end)
	if not left then return "none" end
	return string.format("%dx%d margins %d %d %d %d", right - left + 1, bottom - top + 1, left,
		shot.width - 1 - right, top, shot.height - 1 - bottom)
end
