-- The project script, run when its level opens: a triangle with a material of its own, three
-- pictures beside the project for its textures and one to choose in the level's folder.
dofile("bmp.lua")
if not obj.box then
	writeBmp("woods/other.bmp", 8, 8, 0, 0, 255)
	writeBmp("woods/wall.bmp", 8, 8, 255, 0, 0)
	writeBmp("woods/glade/green.bmp", 8, 8, 0, 255, 0)
	material.add("stone")
	level.add("box", "mesh")
	local function corner(x, y, u, v) return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}} end
	obj.box:addPolygon({corner(0, 0, 0.1, 0.9), corner(1, 0, 0.9, 0.9), corner(0, 1, 0.1, 0.1)})
	obj.box:material("stone")
end
