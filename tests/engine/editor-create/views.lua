-- What the drive prints about the editor's view and the level's elements.
dofile("shot.lua")

-- The camera's distance from (x, y, z) and its rotation, rounded.
function cameraFrom(x, y, z)
	local p = camera.pos
	local d = math.sqrt((p.x - x) ^ 2 + (p.y - y) ^ 2 + (p.z - z) ^ 2)
	return string.format("%.2f rot %d %d", d, camera.rot.x, camera.rot.y)
end

-- "moved" when the 3D view between the bars of two saved frames differs in
-- more than a few sampled pixels, "same" otherwise.
function compareViews(first, second)
	local a, b = readShots(first, second)
	if not a then return b end
	local changed = 0
	for y = 60, a.height - 60, 4 do
		for x = 60, a.width - 60, 4 do
			local r1, g1, b1 = a.pixel(x, y)
			local r2, g2, b2 = b.pixel(x, y)
			if math.abs(r1 - r2) + math.abs(g1 - g2) + math.abs(b1 - b2) > 30 then changed = changed + 1 end
		end
	end
	if changed > 20 then return "moved" end
	return "same"
end

-- The mesh's vertex count, or "none".
function vertices(name)
	if obj[name] == nil then return "none" end
	return obj[name]:getVertexCount()
end
