-- The sample game's own scripts (brought in by prepare), its camera held
-- still at the start view: the frame is saved at the start, after
-- levelManager.new() and levelManager.show("sample") (called as a player types
-- them, the empty level's name left empty), and after ctrl-r in the console
-- (type-keys presses tab and ctrl-r in the window, then tab again). Each time
-- the view looks as it did at the start where nothing moves with time.

dofile("verdict.lua")
dofile("shot.lua")
dofile("startview.lua")
dofile("sample-main.lua")
holdStartView()
-- The window's own title, which type-keys finds it by.
engine.title = "level switch case"
local gameFrame = perframe

local function expectStartView(path, when)
	local compared = compareStartViews("start.tga", path)
	expect(compared == "same", "the view " .. when .. " is not the start's: " .. compared)
end

local step, stepFrame = "start", 0
local function nextStep(name)
	step, stepFrame = name, engine.frame
end
local sun

function perframe()
	gameFrame()
	local since = engine.frame - stepFrame
	if step == "start" and engine.frame == 30 then
		engine.saveFramebuffer("start.tga")
		nextStep("new")
	elseif step == "new" and since == 2 then
		levelManager.new()
		nextStep("show")
	elseif step == "show" and since == 5 then
		levelManager.show("sample")
		nextStep("shown")
	elseif step == "shown" and since == 5 then
		engine.saveFramebuffer("shown.tga")
		nextStep("reload")
	elseif step == "reload" and since == 2 then
		expectStartView("shown.tga", "after levelManager.new() and levelManager.show(\"sample\")")
		sun = obj.sun
		os.execute("./type-keys", "")
		nextStep("reloading")
	elseif step == "reloading" then
		-- The reload took the sun away and the game made another.
		local keys = fileBytes("keys.log") or ""
		if obj.sun ~= sun and obj.sun ~= nil and keys:find("DONE") then
			os.execute("./type-keys", "hide")
			nextStep("hiding")
		elseif keys:find("FAILED") then
			finish("type-keys failed:\n" .. keys)
		elseif not keys:find("DONE") then
			stepFrame = engine.frame
		elseif since > 60 then
			finish("ctrl-r did not reload the level")
		end
	elseif step == "hiding" then
		local keys = fileBytes("hide.log") or ""
		if keys:find("FAILED") then
			finish("type-keys failed:\n" .. keys)
		elseif not keys:find("DONE") then
			stepFrame = engine.frame
		elseif since == 10 then
			engine.saveFramebuffer("reloaded.tga")
			nextStep("compare")
		end
	elseif step == "compare" and since == 2 then
		expectStartView("reloaded.tga", "after ctrl-r")
		finish()
	end
end
