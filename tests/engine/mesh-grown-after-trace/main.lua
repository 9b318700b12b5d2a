-- A collidable mesh that a script gives another triangle after a trace (or the
-- walking camera) has met it: the next trace meets the new triangle too.

dofile("verdict.lua")

local from, down, radius = {x = 20, y = 5, z = 0}, {x = 0, y = -10, z = 0}, {x = 1, y = 1, z = 1}

function main()
	physics.gravity.y = 0
	level.add("floor", "mesh")
	obj.floor:addPolygon({{pos = {x = -5, y = 0, z = -5}}, {pos = {x = 5, y = 0, z = 5}}, {pos = {x = 5, y = 0, z = -5}}})
	obj.floor.collide = true
end

local frames = 0

function perframe()
	frames = frames + 1
	-- The collision list takes the mesh in the frame's update.
	if frames == 2 then
		local r = physics.trace(from, down, radius)
		expect(r and r.y < -4, "the trace met the floor away from its triangle")
	end
	if frames == 3 then
		obj.floor:addPolygon({{pos = {x = 15, y = 0, z = -5}}, {pos = {x = 25, y = 0, z = 5}}, {pos = {x = 25, y = 0, z = -5}}})
		local r = physics.trace(from, down, radius)
		expect(r and math.abs(r.y - 1) < 0.01, "the trace did not stop one radius above the new triangle: " .. tostring(r and r.y))
		finish()
	end
end
