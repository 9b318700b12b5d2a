-- A level saved by reference into a game's folder loads after the folder has moved, as a release
-- or a copy to another machine moves it: its picture is found from the level file's new place.

dofile("verdict.lua")
dofile("bmp.lua")

function main()
	writeBmp("game/pics/red.bmp", 16, 16, 255, 0, 0)
	level.load("base.kxl")
	material.add("paint")
	mat.paint:addTexture("diffuse", "game/pics/red.bmp")
	obj.door:material("paint")
	level.save("game/level.kxl", true)

	os.execute("./move-game", "")
	level.name = "made"
	levelManager.new()
	level.load("moved/level.kxl")
	expect(obj.door ~= nil, "the level saved by reference did not load from the moved folder")
	expectEqual("the mesh's material after the move", obj.door and obj.door:material(), "paint")
	finish()
end
