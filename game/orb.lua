-- The singing orb: a sphere shape that floats and swells over a disk shape
-- on the floor. Its hum is a looping sound placed at the orb: it grows
-- louder as the camera (the listener) comes nearer and falls silent at the
-- edge of its range, which the disk marks out.

orb = {x = 45, y = 9, z = 25, range = 30}

local function setUpOrb(sphere)
	sphere.detail.u, sphere.detail.v = 24, 16
	sphere.pos.x, sphere.pos.z = orb.x, orb.z
end

local function setUpRange(disk)
	disk.detail.u = 64
	disk.pos.x, disk.pos.y, disk.pos.z = orb.x, 0.05, orb.z
	disk.scale.x, disk.scale.z = orb.range, orb.range
end

function orb.start()
	orb.hum = sounds.load("hum.wav")
	if orb.hum then
		orb.hum:loop(true)
		orb.hum:directional(true)
		orb.hum:range(orb.range)
		orb.hum:pos(orb.x, orb.y, orb.z)
		sounds.playSoon(orb.hum)
	end
end

function orb.keep()
	elements.get("orb", "sphere", setUpOrb)
	elements.get("orbRange", "disk", setUpRange)
end

function orb.update(t)
	local y = orb.y + 1.5 * math.sin(t * 0.8)
	local size = 3 + 0.3 * math.sin(t * 2 * math.pi * 0.5)
	local sphere = obj.orb
	sphere.pos.y = y
	sphere.scale.x, sphere.scale.y, sphere.scale.z = size, size, size
	if orb.hum then orb.hum:pos(orb.x, y, orb.z) end
end
