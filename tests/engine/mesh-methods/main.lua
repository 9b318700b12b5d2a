-- The methods of a mesh's obj entry: vertices, polygons, material and
-- lightmap. Console lines are checked in the script log (see check).

dofile("verdict.lua")

local function corner(x, y, u, v)
	return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}}
end

function main()
	level.add("m", "mesh")
	local m = obj.m
	expect(m:getVertexCount() == 0, "a new mesh has vertices")
	m:addPolygon({corner(0, 0, 0, 0), corner(1, 0, 1, 0), corner(0, 1, 0, 1)})
	m:addPolygon({[3] = corner(0, 1, 0, 1), [1] = corner(1, 0, 1, 0), [2] = corner(1, 1, 1, 1)})
	expect(m:getVertexCount() == 6, "two polygons gave " .. m:getVertexCount())
	expect(m:getVertex(2).pos.x == 1, "vertex 2")
	expect(m:getVertex(2.9).pos.x == 1, "vertex 2.9 is not vertex 2")
	expect(m:getVertex(4).pos.x == 1 and m:getVertex(4).pos.y == 0, "the second polygon's first corner")
	expect(m:getVertex(0) == nil, "vertex 0")
	expect(m:getVertex(7) == nil, "vertex 7")
	expect(m:getVertex("1") == nil, "vertex '1'")
	m:addPolygon({a = corner(0, 0, 0, 0), b = corner(0, 0, 0, 0), c = corner(0, 0, 0, 0)})
	m:addPolygon({corner(0, 0, 0, 0), corner(0, 0, 0, 0)})
	expect(m:getVertexCount() == 6, "a refused polygon was added")

	m:setVertex(1, {pos = {x = 5, y = 6, z = 7}})
	local v = m:getVertex(1).pos
	expect(v.x == 5 and v.y == 6 and v.z == 7, "setVertex")
	m:setVertex(1, {pos = {1, 2, 3}})
	v = m:getVertex(1).pos
	expect(v.x == 0 and v.y == 0 and v.z == 0, "setVertex with integer keys")
	m:setVertex(1, {pos = {x = 1, y = 2}})
	m:setVertex(1, {pos = 4})
	m:setVertex("a", {})
	m:setVertex(1, 2)
	m:setVertex(9, {})

	material.add("stone")
	expect(m:material() == "default", "material() of a new mesh")
	m:material("stone")
	expect(m:material() == "stone", "material(stone)")
	m:material("nothing")
	m:material()
	m.material(m, 1, 2)

	m:lightmap("maps/a.b.bmp")
	m:lightmap(7)
	m:deleteLightmap()
	local other = {name = "ghost", lightmap = m.lightmap}
	other:lightmap("x.bmp")

	-- A material still used by a mesh stays; deleting one in front lowers the indices.
	material.add("front")
	level.add("n", "mesh")
	obj.n:material("front")
	material.delete("stone")
	expect(mat.stone ~= nil, "a refused delete removed mat.stone")
	m:material("default")
	material.delete("stone")
	expect(mat.stone == nil, "mat.stone after its delete")
	expect(obj.n:material() == "front", "the index of a later material was not lowered")
	-- A material behind the deleted one, given by name afterwards, is still that
	-- material, and a mesh that leaves it lets it go.
	obj.n:material("default")
	obj.n:material("front")
	expectEqual("material(front) after a delete in front of it", obj.n:material(), "front")
	material.add("back")
	obj.n:material("back")
	expectEqual("material(back) after a delete in front of front", obj.n:material(), "back")
	material.delete("front")
	expect(mat.front == nil, "front, which no mesh uses any more, was not deleted")
	obj.n:material("default")
	material.delete("stone")
	material.delete(1)

	finish()
end
