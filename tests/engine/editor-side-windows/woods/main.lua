-- The walkthrough's project script, run when its level opens: a triangle to
-- edit with a material of its own, a picture for the material's diffuse slot
-- beside the project and one to choose in the level's folder (16 pixels a side: a
-- picture of a size the loader refuses from a file is saved with its pixels, not
-- named).
dofile("bmp.lua")
if not obj.box then
	writeBmp("woods/wall.bmp", 64, 32, 128, 128, 128)
	writeBmp("woods/glade/green.bmp", 16, 16, 0, 255, 0)
	material.add("stone")
	level.add("box", "mesh")
	local function corner(x, y, u, v) return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}} end
	obj.box:addPolygon({corner(0, 0, 0.1, 0.9), corner(1, 0, 0.9, 0.9), corner(0, 1, 0.1, 0.1)})
	obj.box:material("stone")
end
