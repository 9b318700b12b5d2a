dofile("cubeview.lua")

-- makeCube(name): a new mesh of the level, the closed cube from (-1, -1, -1)
-- to (1, 1, 1): 36 vertices, two triangles a face sharing its diagonal.
function makeCube(name)
	level.add(name, "mesh")
	local c = { { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 }, { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 } }
	local faces = { { 1, 4, 3, 2 }, { 5, 6, 7, 8 }, { 1, 2, 6, 5 }, { 3, 4, 8, 7 }, { 1, 5, 8, 4 }, { 2, 3, 7, 6 } }
	local function corner(i)
		return { pos = { x = c[i][1], y = c[i][2], z = c[i][3] }, normal = { x = 0, y = 1, z = 0 }, uv = { x = 0, y = 0 } }
	end
	for _, f in ipairs(faces) do
		obj[name]:addPolygon({ [1] = corner(f[1]), [2] = corner(f[2]), [3] = corner(f[3]) })
		obj[name]:addPolygon({ [1] = corner(f[1]), [2] = corner(f[3]), [3] = corner(f[4]) })
	end
end

-- shown(names...): "name=true name=false ...", each mesh's visible flag, or "gone" for a mesh the
-- level no longer has.
function shown(...)
	local out = {}
	for _, name in ipairs({ ... }) do
		out[#out + 1] = name .. "=" .. (obj[name] and tostring(obj[name].visible) or "gone")
	end
	return table.concat(out, " ")
end

-- counts(names...): each mesh's vertex count.
function counts(...)
	local out = {}
	for _, name in ipairs({ ... }) do out[#out + 1] = name .. "=" .. obj[name]:getVertexCount() end
	return table.concat(out, " ")
end

