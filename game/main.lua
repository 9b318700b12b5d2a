-- Orrery sample game: an empty level whose sky breathes through the colours,
-- and an engine cursor that follows the mouse and glows in the opposite hue.
-- Press tab for the console (frame statistics, messages, a Lua prompt).

engine.title = "Orrery sample"
engine.window.size.x = 1024
engine.window.size.y = 768
engine.window.windowed = true
-- Sixty frames a second are plenty here; without a limit the engine draws as fast as it can.
engine.limitFps = 60

-- Wall-clock seconds, summed from the engine's frame clock: frameTime runs from
-- the start of each measuring window of a second or less, and falls back when a
-- new window begins. The first frame's window began when the clock did.
local clock = { closed = 0, last = 0 }
local function elapsed()
	if frameTime < clock.last then clock.closed = clock.closed + clock.last end
	clock.last = frameTime
	return clock.closed + frameTime
end

-- A colour on the wheel: hue in turns (0 to 1), full saturation.
local function hue(turns)
	local r = 0.5 + 0.5 * math.cos(2 * math.pi * turns)
	local g = 0.5 + 0.5 * math.cos(2 * math.pi * (turns - 1 / 3))
	local b = 0.5 + 0.5 * math.cos(2 * math.pi * (turns - 2 / 3))
	return r, g, b
end

local start = 0
local lastReport = 0

function main()
	print("Welcome to " .. engine.title .. " (engine " .. engine.version .. ")")
	print("press tab to show or hide this console")
	if not hardware.audio then print("no sound device: running silent") end
end

function perframe()
	local now = elapsed()
	if engine.frame <= 1 then start = now end
	local t = now - start

	-- The sky: a slow walk round the colour wheel, breathing in brightness.
	local r, g, b = hue(t / 20)
	local breath = 0.6 + 0.4 * math.sin(t * 2)
	fog.color.r, fog.color.g, fog.color.b = r * breath, g * breath, b * breath

	-- The cursor takes the opposite hue and pulses quicker.
	local cr, cg, cb = hue(t / 20 + 0.5)
	mouse.color.r, mouse.color.g, mouse.color.b = cr, cg, cb
	mouse.color.a = 0.75 + 0.25 * math.sin(t * 6)

	-- A line on the console every five seconds.
	if t - lastReport >= 5 then
		lastReport = t
		print(string.format("%.0f s, frame %d, %d fps", t, engine.frame, fps))
	end
end
