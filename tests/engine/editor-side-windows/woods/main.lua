-- The walkthrough's project script, run when its level opens: a triangle to
-- edit with a material of its own, a picture for the material's diffuse slot
-- beside the project and one to choose in the level's folder (16 pixels a side: a
-- picture of a size the loader refuses from a file is saved with its pixels, not
-- named).
dofile("bmp.lua")
dofile("stone-box.lua")
if not obj.box then
	writeBmp("woods/wall.bmp", 64, 32, 128, 128, 128)
	writeBmp("woods/glade/green.bmp", 16, 16, 0, 255, 0)
	addStoneBox()
end
