-- The singing orb: a pale blue ball, lit by the orrery's sun and the last
-- daylight, that floats and swells over a disk shape on the floor. Its hum is
-- a looping sound placed at the orb: it grows louder as the camera (the
-- listener) comes nearer and falls silent at the edge of its range, which
-- the disk marks out. The hum swells and fades twice in four seconds, and
-- the orb brightens with it: its lit side then rises past the glow's
-- threshold, so a soft halo breathes round it.

-- At the top of its swell its material is brighter than white in blue: the
-- dim lights of the dusk then still carry its lit side past the glow's
-- threshold. When the hum is quiet the orb dims below it.
orb = {x = 40, y = 9, z = -20, range = 30, colour = {0.8, 1.2, 1.8}}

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
	meshes.material("orb", orb.colour[1], orb.colour[2], orb.colour[3])
	local ball, made = meshes.makeBall("orb", "orb", 1, 3)
	if made then ball.pos.x, ball.pos.z = orb.x, orb.z end
	elements.get("orbRange", "disk", setUpRange)
end

-- How loud the hum is at t, from 0 to 1: its tremolo, a sine of half a
-- cycle a second that starts with the sound.
function orb.swell(t) return 0.5 + 0.5 * math.sin(t * 2 * math.pi * 0.5) end

function orb.update(t)
	local swell = orb.swell(t)
	local y = orb.y + 1.5 * math.sin(t * 0.8)
	local size = 2.7 + 0.6 * swell
	local ball = obj.orb
	ball.pos.y = y
	ball.scale.x, ball.scale.y, ball.scale.z = size, size, size
	-- The ball's material, the game's or a level file's.
	if mat.orb then
		local brightness = 0.35 + 0.65 * swell
		local colour = mat.orb.diffuse
		colour.r, colour.g, colour.b = orb.colour[1] * brightness, orb.colour[2] * brightness, orb.colour[3] * brightness
	end
	if orb.hum then orb.hum:pos(orb.x, y, orb.z) end
end
