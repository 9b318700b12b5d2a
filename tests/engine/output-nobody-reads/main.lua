-- A level save writes a line per object to standard output. The check starts
-- the engine again with that output going into a pipe whose reader has ended,
-- and once more with standard output and error closed: the save and the game
-- go on, and the lines land in no file the engine opens (its logs).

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
