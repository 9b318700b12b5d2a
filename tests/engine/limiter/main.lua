-- engine.limitFps = 20: a hundred frames take about five seconds of wall time,
-- because each frame sleeps only for what remains of its 50 ms.
--
-- Lua's os.clock counts processor time, which stands still while the engine
-- sleeps, so the wall clock is summed from the engine's frameTime: the seconds
-- since the current measuring window began, falling back when a new one begins.

engine.limitFps = 20
dofile("verdict.lua")

local closed, last = 0, 0
local function wallClock()
	if frameTime < last then closed = closed + last end
	last = frameTime
	return closed + frameTime
end

local first, frames = 10, 100
local startTime

function main() end

function perframe()
	local now = wallClock()
	if engine.frame == first then startTime = now end
	if engine.frame == first + frames then
		local seconds = now - startTime
		-- Loose bounds around the 5 s of the asked rate; without the limiter
		-- these empty frames take a fraction of a second.
		expect(seconds > 4.5 and seconds < 10, string.format("%d frames took %.3f s at limitFps 20", frames, seconds))
		finish()
	end
end
