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
}

function main()
	for _, case in ipairs(cases) do
		local ok, err = pcall(case[2])
		if not ok then expect(false, case[1] .. ": " .. tostring(err)) end
	end
	finish()
end
