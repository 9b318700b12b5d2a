-- A walking camera over a floor triangle that the script made and flagged
-- collide: each frame it falls by that frame's gravity alone (0.5 x time per
-- move; the plain frame moves the current camera twice) until its ellipsoid
-- stops 0.001 x its radius above the floor, where it stays. A triangle on its
-- way down that is not flagged collide does not hold it up.

dofile("verdict.lua")

local floorY, ghostY, dropFrom = 0, 15, 30

-- A large triangle in the plane y, facing up, under the origin.
local function triangle(name, y)
	local function corner(x, z)
		return {pos = {x = x, y = y, z = z}, normal = {x = 0, y = 1, z = 0}, uv = {x = 0, y = 0}}
	end
	level.add(name, "mesh")
	obj[name]:addPolygon({corner(-100, 100), corner(100, 100), corner(0, -100)})
end

function main()
	triangle("floor", floorY)
	obj.floor.collide = true
	triangle("ghost", ghostY)
	-- Held until the frame rate is measured: before that, time is large.
	physics.gravity.y = 0
end

local frames, resting = 0, 0
local lastY, lastTime

function perframe()
	frames = frames + 1
	local rest = floorY + 1.001 * camera.scale.y
	if not lastY then
		if fps > 0 then
			camera.pos.x, camera.pos.y, camera.pos.z = 0, dropFrom, 0
			physics.gravity.y = -10
			lastY, lastTime = dropFrom, time
		elseif frames == 3000 then
			expect(false, "the frame rate was never measured")
			finish()
		end
		return
	end
	local y = camera.pos.y
	local want = math.max(lastY - 2 * 0.5 * lastTime, rest)
	expect(math.abs(y - want) <= 1e-3 * math.max(1, math.abs(want)),
		"frame " .. frames .. ": y " .. y .. ", expected " .. want)
	expect(camera.pos.x == 0 and camera.pos.z == 0, "frame " .. frames .. ": the camera moved sideways")
	if math.abs(y - rest) <= 1e-3 then resting = resting + 1 end
	lastY, lastTime = y, time
	if resting == 10 or #problems > 0 then finish() end
	if frames == 3000 then
		expect(false, "the camera did not come to rest in " .. frames .. " frames")
		finish()
	end
end
