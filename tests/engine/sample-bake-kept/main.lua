-- The sample game's own scripts (brought in by prepare), started twice in the
-- same folder (the check starts the second): the first start finds no kept
-- bake of its floor, draws its first frame with the plain lightmap and bakes
-- the floor in the frame after, saying so; the second finds the kept bakes of
-- the same scene and shows them without baking. A line marks the second
-- frame's start, so the check sees the bake come after the first frame.

dofile("verdict.lua")
dofile("sample-main.lua")

local gameFrame = perframe
function perframe()
	if engine.frame == 2 then print("the second frame begins") end
	gameFrame()
	if engine.frame == 4 then
		for _, name in ipairs({"tilesLight", "tilesDark"}) do
			expect(os.fileExists("pool_" .. name .. ".bmp") and os.fileExists("pool_" .. name .. ".key"),
				"the floor's bake of " .. name .. " is not kept")
		end
		finish()
	end
end
