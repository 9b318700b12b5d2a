-- A level saved over the sample game, as the editor's save does into the
-- level's file (pool.kxl, the file the game loads its pool from), keeps the
-- materials of meshes deleted before the save. Such a material is the
-- file's once loaded (with its mat entry, though no mesh uses it): the game
-- must still start and make its meshes with those materials.

dofile("verdict.lua")

dofile("sample-main.lua")
local gameMain = main
function main()
	-- pool.kxl with the materials of the orb and of the sun (which has a
	-- picture) that no mesh uses, written from a level of its own, which is
	-- then put aside and hidden.
	level.name = "scratch"
	level.load("pool.kxl")
	material.add("orb")
	material.add("sun")
	level.save("pool.kxl", false)
	levelManager.new()
	levelManager.hide("scratch")
	gameMain()
end
local gameFrame = perframe
function perframe()
	gameFrame()
	if engine.frame == 10 then
		expect(obj.orb and obj.sun and obj.pool, "the game did not make its scene")
		finish()
	end
end
