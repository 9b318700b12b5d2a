-- The project script, run when its level opens: a triangle with a material of its own, three
-- pictures beside the project for its textures and one to choose in the level's folder.
dofile("bmp.lua")
dofile("stone-box.lua")
if not obj.box then
	writeBmp("woods/other.bmp", 8, 8, 0, 0, 255)
	writeBmp("woods/wall.bmp", 8, 8, 255, 0, 0)
	writeBmp("woods/glade/green.bmp", 8, 8, 0, 255, 0)
	addStoneBox()
end
