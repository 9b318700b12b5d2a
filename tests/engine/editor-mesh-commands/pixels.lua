-- What the editor shows in a frame saved by engine.saveFramebuffer.
dofile("shot.lua")

-- cyan(path): the number of cyan pixels (the "Solo Mode" label's colour) in the bottom-left
-- corner, where the label stands, 20 pixels above the bottom edge.
function cyan(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local count = 0
	for y = shot.height - 60, shot.height - 1 do
		for x = 40, 260 do
			local r, g, b = shot.pixel(x, y)
			if r < 80 and g > 180 and b > 180 then count = count + 1 end
		end
	end
	return count
end

-- question(path): "shown" when the confirmation box's blue background (0.25, 0.25, 0.5) lies at
-- overlay (390, -190), below and right of its texts, else "none".
function question(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local r, g, b = shot.pixel(390, 190)
	if math.abs(r - 64) <= 12 and math.abs(g - 64) <= 12 and math.abs(b - 128) <= 12 then return "shown" end
	return "none"
end
