-- The texture table: blank images, loading, deleting, and a material's
-- textures from image files. Console lines are checked in the script log.

dofile("verdict.lua")

function main()
	texture.add("blank", 64.9, 32.2, 4)
	expect(image.blank ~= nil and image.blank.size.x == 64 and image.blank.size.y == 32, "image.blank is not 64 x 32")
	expect(image.blank.bytesPerPixel == 4, "image.blank bytes per pixel")
	expect(texture.load() == false, "texture.load() did not give false")
	expect(texture.load("a", "b", "c") == false, "texture.load with three arguments")
	texture.delete("blank")
	expect(image.blank == nil, "image.blank after delete")
	texture.delete("blank")
	texture.delete()

	-- A level texture: saved from a blank image, then given to a material.
	texture.add("stone", 16, 16, 3)
	image.stone:setValue(0, 0, 1, 0, 0)
	image.stone:save("my.stone.bmp")
	texture.delete("stone")
	material.add("rock")
	mat.rock:addTexture("Color 1", "my.stone.bmp")
	mat.rock:addTexture("shine", "my.stone.bmp")
	mat.rock:addTexture("diffuse", "missing.bmp")
	texture.delete("mystone") -- the level's two images of that name: the first goes

	finish()
end
