-- A walking camera in a level without collision meshes falls by each frame's
-- gravity alone: 0.5 x time per move, and the plain frame moves the current
-- camera twice (before drawing and around the level's drawing). With gravity
-- 0 it stays. physics.trace sweeps through the same empty level, and the
-- animation table answers on a level without channels.

dofile("verdict.lua")

function main()
	local r = physics.trace({x = 0, y = 10, z = 0}, {x = 0, y = -1, z = 0}, {x = 1, y = 1, z = 1})
	expect(r ~= nil and r.x == 0 and r.y == 9 and r.z == 0, "trace did not end at (0, 9, 0)")
	expect(physics.trace({x = 0, y = 10, z = 0}, {x = 0, y = -1, z = 0}) == nil, "two arguments gave a result")
	expect(physics.trace(1, {x = 0, y = 0, z = 0}, {x = 1, y = 1, z = 1}) == nil, "a number as from gave a result")
	expect(physics.gravity.y == -10 and physics.collide == "slide", "physics starts with other settings")
	animation.playAll()
	animation.play()
	expect(animation.state("nobody", "default") == nil, "state of nothing gave a result")
end

local frames, lastY, lastTime = 0, nil, nil

function perframe()
	frames = frames + 1
	local y = camera.pos.y
	if lastY then
		local fall = frames <= 10 and 2 * 0.5 * lastTime or 0
		local want = lastY - fall
		expect(math.abs(y - want) <= 1e-3 * math.max(1, math.abs(want)),
			"frame " .. frames .. ": y " .. y .. ", expected " .. want)
	end
	if frames == 10 then physics.gravity.y = 0 end
	lastY, lastTime = y, time
	if frames == 14 then
		finish()
	end
end
