-- A window far larger than the window system or GL can hold, asked for before
-- the window opens: the window opens at the largest size it can have (16384
-- pixels a side), the frames run in it, and, as after any reshape of a window,
-- engine.window.size then reads the size the window got.

dofile("verdict.lua")

engine.window.size.x = 40000
engine.window.size.y = 40000

function main() end

function perframe()
	if engine.frame == 2 then
		local x, y = engine.window.size.x, engine.window.size.y
		expect(x == 16384 and y == 16384, "window size reads " .. x .. " x " .. y)
		finish()
	end
end
