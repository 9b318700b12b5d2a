-- What the undo drives compare: look(name) is a mesh's vertex count, the sum of its vertex
-- positions, its position, rotation, scale and material as one text ("name gone" once it is not
-- in the level); lightAt(name) the same for a light's position.
dofile("cubeview.lua")
dofile("report.lua")

function look(name)
	local mesh = obj[name]
	if not mesh then return name .. " gone" end
	local x, y, z = 0, 0, 0
	for id = 1, mesh:getVertexCount() do
		local p = mesh:getVertex(id).pos
		x, y, z = x + p.x, y + p.y, z + p.z
	end
	local function v(t) return t.x .. "," .. t.y .. "," .. t.z end
	return string.format("%s n=%d sum=%.6f,%.6f,%.6f pos=%s rot=%s scale=%s mat=%s", name, mesh:getVertexCount(), x, y,
		z, v(mesh.pos), v(mesh.rot), v(mesh.scale), mesh:material())
end

function lightAt(name)
	local light = obj[name]
	if not light then return name .. " gone" end
	return name .. " " .. light.pos.x .. "," .. light.pos.y .. "," .. light.pos.z
end

