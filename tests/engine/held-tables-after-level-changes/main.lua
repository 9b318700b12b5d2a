-- Tables a script holds while the level behind them changes: each case makes
-- elements, keeps their tables, changes the levels and reads and writes what
-- it kept. A table whose engine value went reads nil; one whose value stays
-- reads it (AddressSanitizer watches the run).

dofile("verdict.lua")

local cases = {
	{"the camera table after a load that makes a level camera current", function()
		level.name = "first"
		level.add("view", "camera")
		level.add("wall", "mesh")
		level.save("with-camera.kxl", false)
		local pos = camera.pos
		level.load("with-camera.kxl")
		expectEqual("camera.fov after the load", camera.fov, 90)
		pos.x = 3
		expectEqual("camera.pos.x written through a held table", camera.pos.x, 3)
	end},
	{"an element of a level named \"\" after that level is deleted", function()
		levelManager.new() -- its name is "": its tables cannot be set aside
		level.add("sparks", "particle")
		material.add("paint")
		local sparks, paint = obj.sparks, mat.paint
		levelManager.new()
		level.name = "second"
		levelManager.delete("")
		expect(sparks.number == nil and sparks.pos.x == nil, "a held particle table still reaches its deleted level")
		expect(paint.shiny == nil, "a held material table still reaches its deleted level")
		expect(obj.sparks == nil or obj.sparks.number == nil, "obj.sparks still reaches its deleted level")
	end},
	{"the current level's obj and mat after a level named \"\" that was put aside is deleted", function()
		level.name = "third"
		level.add("box", "panel")
		material.add("paint")
		obj.box.pos.x = 7
		levelManager.new() -- named "": its tables keep the names obj and mat
		level.add("lid", "panel")
		levelManager.show("third")
		levelManager.delete("")
		expect(obj ~= nil and mat ~= nil, "obj or mat went with the deleted level")
		expectEqual("obj.box.pos.x", obj and obj.box and obj.box.pos.x, 7)
		expectEqual("mat.paint.shiny", mat and mat.paint and mat.paint.shiny, 50)
	end},
	{"the camera table that a level named \"\" shares with the next level, after the first is deleted", function()
		levelManager.new() -- named ""
		local held, pos = camera, camera.pos
		levelManager.new() -- the "" level's tables keep their names: this level's camera table is the same
		level.name = "fourth"
		levelManager.delete("")
		expect(pos.x == nil or pos.x == 0, "camera.pos.x held from the deleted level reads " .. tostring(pos.x))
		expect(held.clip == nil or held.clip.far == nil or held.clip.far == 1000, "the camera table reaches a deleted camera")
		camera.pos.x = 2
		expectEqual("camera.pos.x of the current level", camera.pos.x, 2)
	end},
}

function main()
	runCases(cases)
	finish()
end
