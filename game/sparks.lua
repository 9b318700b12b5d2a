-- Sparks round the sun: a 3D particle system of sprites (the soft dot of
-- pictures/spark.tga) born at random in a box round the sun, drifting a
-- little and flickering as random kicks turn them, each living a second or
-- two before it is born again elsewhere. The brightest of them glow.

sparks = {name = "sunSparks", picture = "pictures/spark.tga"}

local function setUpSparks(system)
	local c = orrery.centre
	system.type = "sprite"
	system:load(sparks.picture)
	system.number = 90
	system.pos.x, system.pos.y, system.pos.z = c[1], c[2], c[3]
	system.area.x, system.area.y, system.area.z = 17, 17, 17
	-- Between -0.04 and 0.04 on each axis, a little more upwards; kicks
	-- now and then.
	system.velocity.x, system.velocity.y, system.velocity.z = -0.04, -0.03, -0.04
	system.velocityRandom.x, system.velocityRandom.y, system.velocityRandom.z = 0.08, 0.09, 0.08
	system.velocityJitterFreq.x, system.velocityJitterFreq.y, system.velocityJitterFreq.z = 0.3, 0.3, 0.3
	system.velocityJitterAmp.x, system.velocityJitterAmp.y, system.velocityJitterAmp.z = 0.05, 0.05, 0.05
	system.life, system.lifeRandom = 50, 70
	system.scale.x, system.scale.y, system.scale.z = 0.5, 0.5, 0
	system.scaleRandom.x = 0.7
	system.ratio = 1
	system.color.r, system.color.g, system.color.b, system.color.a = 1, 0.62, 0.22, 0.85
	system.colorRandom.r, system.colorRandom.g, system.colorRandom.b, system.colorRandom.a = 0, 0.35, 0.35, 0.15
end

function sparks.keep() elements.get(sparks.name, "particle", setUpSparks) end

function sparks.update(t) end
