-- The sample game's own scripts (brought in by prepare), its camera held
-- still at the start view, whose frame is saved as view.tga. The case runs
-- it in a folder with no tools folder near it; the check runs it again beside
-- the checkout's tools folder and compares the two frames.

dofile("verdict.lua")
dofile("shot.lua")
dofile("startview.lua")
dofile("sample-main.lua")
holdStartView()

local gameFrame = perframe
function perframe()
	gameFrame()
	if engine.frame == 30 then engine.saveFramebuffer("view.tga") end
	if engine.frame == 32 then finish() end
end
