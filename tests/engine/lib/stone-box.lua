-- The mesh the editor's texture drives edit: dofile("stone-box.lua") gives addStoneBox.

-- Adds the mesh "box", one triangle facing +z with texture coordinates inside the picture, with a
-- material "stone" of its own.
function addStoneBox()
	material.add("stone")
	level.add("box", "mesh")
	local function corner(x, y, u, v) return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}} end
	obj.box:addPolygon({corner(0, 0, 0.1, 0.9), corner(1, 0, 0.9, 0.9), corner(0, 1, 0.1, 0.1)})
	obj.box:material("stone")
end
