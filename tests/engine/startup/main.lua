-- A successful start: the command line (see args) leaves the window at the
-- size the script asks for, main() runs once before the first frame, and
-- perframe() runs in every frame.

engine.title = "startup case"
dofile("verdict.lua")

-- The command line set only the current values; these are the ones the window opens with.
expect(engine.window.size.x == 1024 and engine.window.size.y == 768, "requested size changed by the command line")
expect(engine.window.windowed == true, "-fullscreen changed the requested mode")

local mainRuns, frames = 0, 0

function main()
	mainRuns = mainRuns + 1
	expect(engine.frame == 0, "main() ran after a frame")
end

function perframe()
	frames = frames + 1
	expect(engine.frame == frames, "perframe() missed frame " .. engine.frame)
	if frames == 12 then
		expect(mainRuns == 1, "main() ran " .. mainRuns .. " times")
		finish()
	end
end
