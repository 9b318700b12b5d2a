-- A level save writes a line per object to standard output. The check starts
-- the engine again with that output going into a pipe whose reader has ended:
-- the save and the game go on.

dofile("verdict.lua")

function main()
	level.add("block", "mesh")
end

function perframe()
	if engine.frame == 3 then level.save("saved.kxl", true) end
	if engine.frame == 5 then
		expect(os.fileExists("saved.kxl"), "the level was not saved")
		finish()
	end
end
