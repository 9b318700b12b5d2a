-- What the editor shows in a frame saved by engine.saveFramebuffer.
dofile("shot.lua")
dofile("question.lua")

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

