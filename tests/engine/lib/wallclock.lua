-- Wall-clock seconds for a script: dofile("wallclock.lua") gives wallClock.

-- Lua's os.clock counts processor time, which stands still while the engine sleeps, so the wall
-- clock is summed from the engine's frameTime: the seconds since the current measuring window
-- began, falling back when a new one begins. Read every frame, so that no fall back is missed.
local closed, last = 0, 0
function wallClock()
	if frameTime < last then closed = closed + last end
	last = frameTime
	return closed + frameTime
end
