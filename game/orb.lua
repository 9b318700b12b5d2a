-- The singing orb: a sphere shape that floats and swells over a disk shape
-- on the floor. Its hum is a looping sound placed at the orb: it grows
-- louder as the camera (the listener) comes nearer and falls silent at the
-- edge of its range, which the disk marks out.

orb = {x = 45, y = 9, z = 25, range = 30}

function orb.build()
	level.add("orb", "sphere")
	obj.orb.detail.u, obj.orb.detail.v = 24, 16
	obj.orb.pos.x, obj.orb.pos.z = orb.x, orb.z
	level.add("orbRange", "disk")
	obj.orbRange.detail.u = 64
	obj.orbRange.pos.x, obj.orbRange.pos.y, obj.orbRange.pos.z = orb.x, 0.05, orb.z
	obj.orbRange.scale.x, obj.orbRange.scale.z = orb.range, orb.range
	orb.hum = sounds.load("hum.wav")
	if orb.hum then
		orb.hum:loop(true)
		orb.hum:directional(true)
		orb.hum:range(orb.range)
		orb.hum:pos(orb.x, orb.y, orb.z)
		sounds.playSoon(orb.hum)
	end
end

function orb.update(t)
	local y = orb.y + 1.5 * math.sin(t * 0.8)
	local size = 3 + 0.3 * math.sin(t * 2 * math.pi * 0.5)
	obj.orb.pos.y = y
	obj.orb.scale.x, obj.orb.scale.y, obj.orb.scale.z = size, size, size
	if orb.hum then orb.hum:pos(orb.x, y, orb.z) end
end
