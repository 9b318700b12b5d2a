-- The sample game's own scripts (brought in by prepare) for a few seconds of
-- frames, the camera walking forward for part of them. The check reads the
-- console lines the game left in the script log.

dofile("verdict.lua")
dofile("sample-main.lua")

local gameFrame = perframe
function perframe()
	-- Ends before the game's frame, so that a game failing every frame ends too.
	if engine.frame == 150 then
		expect(obj.tilesLight and obj.sun and obj.orb, "the scene was not built")
		finish()
	end
	if engine.frame > 20 and engine.frame < 60 then keyboard.arrowUp = true end
	gameFrame()
end
