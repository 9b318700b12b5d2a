-- What the editor's UV window and tool help show in frames saved by
-- engine.saveFramebuffer (see drive).
dofile("shot.lua")

-- The blue squares of the uvs (pure blue), looked for in the middle of the
-- window, clear of the bars and of the corner's axis tripod.
local function squares(shot)
	local n, sx, sy = 0, 0, 0
	for y = 100, shot.height - 150 do
		for x = 200, shot.width - 200 do
			local r, g, b = shot.pixel(x, y)
			if b > 200 and r < 60 and g < 60 then n, sx, sy = n + 1, sx + x, sy + y end
		end
	end
	return n, sx, sy
end

-- How far the squares' middle moved from the first frame to the second, in
-- overlay pixels (x right, y up), or why that cannot be told.
function squaresMoved(before, after)
	local first, why = readShot(before)
	if not first then return why end
	local second, why2 = readShot(after)
	if not second then return why2 end
	local n1, x1, y1 = squares(first)
	local n2, x2, y2 = squares(second)
	if n1 < 100 or n2 ~= n1 then return n1 .. " and " .. n2 .. " blue pixels" end
	return string.format("%d %d", math.floor((x2 - x1) / n1 + 0.5), math.floor((y1 - y2) / n1 + 0.5))
end

-- The tool help in the top-right corner, and the area below it where the
-- cyan copy of a held key's help shows.
local function helpArea(shot) return shot.width - 300, 85, shot.width - 55, 160 end

-- "same" when the two frames show the same tool help.
function sameHelp(before, after)
	local first, why = readShot(before)
	if not first then return why end
	local second, why2 = readShot(after)
	if not second then return why2 end
	local left, top, right, bottom = helpArea(first)
	local differ = 0
	for y = top, bottom do
		for x = left, right do
			local r1, g1, b1 = first.pixel(x, y)
			local r2, g2, b2 = second.pixel(x, y)
			if math.abs(r1 - r2) + math.abs(g1 - g2) + math.abs(b1 - b2) > 60 then differ = differ + 1 end
		end
	end
	return differ < 20 and "same" or differ .. " pixels differ"
end

-- The cyan pixels of the held key's help copy below the tool help (drawn
-- half transparent, and darker still over a window's backdrop).
function cyanCopy(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local cyan = countPixels(shot, shot.width - 300, 150, shot.width - 55, 330, function(r, g, b)
		return g >= 40 and math.abs(g - b) <= 4 and r <= g - 30
	end)
	return cyan == 0 and "none" or cyan .. " cyan pixels"
end
