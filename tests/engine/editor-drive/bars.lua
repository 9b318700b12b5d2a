-- What the editor shows in a frame saved by engine.saveFramebuffer.

-- rightBar(path): how the saved frame's right edge below the right bar's
-- buttons looks, "grey" where the editor's right bar background lies (0.2
-- grey), "clear" where nothing is.
dofile("shot.lua")

function rightBar(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local grey, other = 0, 0
	for y = 320, 420, 10 do
		for x = shot.width - 45, shot.width - 5, 10 do
			local r, g, b = shot.pixel(x, y)
			if math.abs(r - 51) <= 10 and math.abs(g - 51) <= 10 and math.abs(b - 51) <= 10 then
				grey = grey + 1
			else
				other = other + 1
			end
		end
	end
	if other == 0 then return "grey" end
	if grey == 0 then return "clear" end
	return grey .. " grey of " .. (grey + other)
end

-- tooltip(path): "shown" when white text lies where the tooltip's text
-- stands for a pointer at (75, -25), right of the pointer and below it
-- (clear of the white cursor), "none" when nothing white is there.
function tooltip(path)
	local shot, why = readShot(path)
	if not shot then return why end
	for y = 58, 85 do
		for x = 112, 250 do
			local r, g, b = shot.pixel(x, y)
			if r > 180 and g > 180 and b > 180 then return "shown" end
		end
	end
	return "none"
end
