-- A level file refused in the middle of its third mesh record (a copy cut
-- short) leaves the level as it was: the script's own mesh, light and
-- materials alone in obj and mat, and a save afterwards writes them alone.
-- The alert and the main log say which record was wrong and at which byte
-- (see check). The whole file loads.

dofile("verdict.lua")

function main()
	level.add("mine", "mesh")
	level.add("lamp", "pointlight")
	material.add("paint")
	local objBefore, matBefore = keysOf(obj), keysOf(mat)
	level.load("cut.kxl")
	expectEqual("obj after the refused file", keysOf(obj), objBefore)
	expectEqual("mat after the refused file", keysOf(mat), matBefore)

	level.save("after.kxl", true)
	level.name = "mine"
	levelManager.new()
	level.load("after.kxl")
	expectEqual("obj of the level saved after it", keysOf(obj), objBefore)
	expectEqual("mat of the level saved after it", keysOf(mat), matBefore)

	level.load("three.kxl")
	expect(obj.a and obj.b and obj.c, "the whole file did not load")
	finish()
end
