-- What the chord drive reads back. look() is the level's two cubes (their visible flag and a
-- fingerprint of their vertices in order, which an edit of them such as turning their faces
-- changes) and engine.normals as one line;
-- bars(path), question(path) and sameHelp(path, other) read frames saved without the console.
dofile("shot.lua")
dofile("question.lua")
dofile("report.lua")

function look()
	local out = {}
	for _, name in ipairs({ "cube", "cube0" }) do
		local mesh = obj[name]
		if mesh then
			local sum = 0
			for id = 1, mesh:getVertexCount() do
				local v = mesh:getVertex(id)
				sum = sum + id * (v.pos.x + 2 * v.pos.y + 3 * v.pos.z)
			end
			out[#out + 1] = string.format("%s=%s,%d,%.3f", name, tostring(mesh.visible), mesh:getVertexCount(), sum)
		else
			out[#out + 1] = name .. "=gone"
		end
	end
	out[#out + 1] = "normals=" .. tostring(engine.normals)
	return table.concat(out, " ")
end

-- bars(path): "bars" when the editor's left bar (grey, 0.2) is drawn, else "none".
function bars(path)
	local shot, why = readShot(path)
	if not shot then return why end
	local grey = function(r, g, b) return math.abs(r - 51) <= 8 and math.abs(g - 51) <= 8 and math.abs(b - 51) <= 8 end
	if countPixels(shot, 2, 60, 8, shot.height - 60, grey, 2) > 20 then return "bars" end
	return "none"
end


-- sameHelp(path, other): "same" when both frames show the same tool help in the top-right corner
-- (right-aligned, ending 60 pixels from the right edge), else "different".
function sameHelp(path, other)
	local a, b = readShots(path, other)
	if not a then return b end
	local differ = 0
	for y = 60, 220 do
		for x = a.width - 420, a.width - 50 do
			local r1, g1, b1 = a.pixel(x, y)
			local r2, g2, b2 = b.pixel(x, y)
			if math.abs(r1 - r2) + math.abs(g1 - g2) + math.abs(b1 - b2) > 30 then differ = differ + 1 end
		end
	end
	if differ == 0 then return "same" end
	return "different"
end
