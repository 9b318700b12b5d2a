-- engine.limitFps = 20: a hundred frames take at least five seconds of wall time,
-- because each frame sleeps for what remains of its 50 ms.
--
-- Lua's os.clock counts processor time, which stands still while the engine
-- sleeps: the wall clock is wallClock's.

engine.limitFps = 20
dofile("verdict.lua")
dofile("wallclock.lua")

local first, frames = 10, 100
local startTime

function main() end

function perframe()
	local now = wallClock()
	if engine.frame == first then startTime = now end
	if engine.frame == first + frames then
		local seconds = now - startTime
		-- Without the limiter these empty frames take a fraction of a second.
		-- No ceiling: on a busy machine a frame's own work may outlast its
		-- period. How long each frame sleeps is checked against a fake clock
		-- by the frame limiter's unit test.
		expect(seconds > 4.5, string.format("%d frames took %.3f s at limitFps 20", frames, seconds))
		finish()
	end
end
