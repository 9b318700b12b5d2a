-- A cube of the editor's walkthroughs in a known view: dofile("cubeview.lua")
-- gives placeCube, under and shape.

-- placeCube(name, z): the level camera at (0, 0, z) (0 when not given)
-- looking down -z, 90 degrees high, its eye on its axis and no bars, and the
-- cube of that name 11 ahead of it and 3 down and left, so that its front face
-- lies 10 ahead, low and left.
function placeCube(name, z)
	z = z or 0
	engine.widescreen.on = false
	engine.rift.ipd = 0
	camera.fov = 90
	camera.pos.x, camera.pos.y, camera.pos.z = 0, 0, z
	camera.rot.x, camera.rot.y, camera.rot.z = 0, 0, 0
	obj[name].pos.x, obj[name].pos.y, obj[name].pos.z = -3, -3, z - 11
end

-- under(x, y, z): "X Y", the overlay position over the placed cube's local point.
function under(x, y, z)
	local w, h = engine.window.size.x, engine.window.size.y
	local wx, wy, wz = x - 3, y - 3, z - 11
	return math.floor(w / 2 + h / 2 * wx / -wz + 0.5) .. " " .. math.floor(-h / 2 + h / 2 * wy / -wz + 0.5)
end

-- shape(name, axis): "corners=C beyond=B": the number of distinct vertex
-- positions of the mesh (8 while the cube is closed) and of vertices whose
-- local axis component lies beyond 3 (moved there by a drag of 5).
function shape(name, axis)
	local mesh = obj[name]
	local seen, corners, beyond = {}, 0, 0
	for id = 1, mesh:getVertexCount() do
		local p = mesh:getVertex(id).pos
		local key = p.x .. "," .. p.y .. "," .. p.z
		if not seen[key] then
			seen[key] = true
			corners = corners + 1
		end
		if p[axis] > 3 then beyond = beyond + 1 end
	end
	return "corners=" .. corners .. " beyond=" .. beyond
end
