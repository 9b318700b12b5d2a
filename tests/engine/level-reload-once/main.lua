-- A level file holding a mesh, a null, a light and two materials, one of them a mirror's, is
-- loaded, and ctrl-r reads it again three times: each material of the file is in mat after the
-- load and after each reload, and a save afterwards writes the file's level once, no element or
-- material doubled or left behind: the same bytes as a save right after the load.

dofile("verdict.lua")
engine.title = "reload once case"

local objOfFile, matOfFile

function main()
	camera.pos.z = 8
	physics.gravity.y = 0
	-- The level file: the writer's mesh and null, a light and a mirror's material on the mesh.
	level.load("base.kxl")
	level.add("lamp", "pointlight")
	material.add("mirror")
	mat.mirror.reflectivity.r = 0.5
	-- Drawing a mirror sets its material's a to 1: the saves before and after drawing agree.
	mat.mirror.reflectivity.a = 1
	obj.door:material("mirror")
	level.save("level.kxl", false)
	objOfFile, matOfFile = keysOf(obj), keysOf(mat)
	level.name = "made"
	levelManager.new()
	level.load("level.kxl")
	level.save("loaded.kxl", false)
	expectEqual("obj after the load", keysOf(obj), objOfFile)
	expectEqual("mat after the load", keysOf(mat), matOfFile)
end

local presses = 0
local waiting = false
function perframe()
	if waiting then
		local typed = fileBytes(presses == 1 and "keysfirst.log" or ("keys" .. presses .. ".log")) or ""
		if typed:find("FAILED") then finish("type-keys failed:\n" .. typed) end
		if not (typed:find("DONE") and obj.last == nil and obj.door ~= nil) then return end
		waiting = false
		expectEqual("mat after reload " .. presses, keysOf(mat), matOfFile)
		return
	end
	if presses == 3 then
		level.save("after.kxl", false)
		expect(fileBytes("after.kxl") == fileBytes("loaded.kxl"), "the save after the reloads differs from the one before")
		level.name = "reloaded"
		levelManager.new()
		level.load("after.kxl")
		expectEqual("obj of the level saved after the reloads", keysOf(obj), objOfFile)
		expectEqual("mat of the level saved after the reloads", keysOf(mat), matOfFile)
		finish()
	else
		-- A mesh the file does not hold: its going says the reload has run.
		level.add("last", "mesh")
		presses = presses + 1
		os.execute("./type-keys", presses == 1 and "first" or tostring(presses))
		waiting = true
	end
end
