-- The sky: the fog colour is also the background, and it breathes slowly
-- between dusk blues; the fog thickens towards the far stars. Stars are
-- point shapes that twinkle by their alpha.

sky = {}

local stars = {}

function sky.build()
	fog.on = true
	fog.near, fog.far = 150, 900
	camera.clip.far = 1000
	-- The same stars every start.
	math.randomseed(7)
	for k = 1, 180 do
		local name = "star" .. k
		level.add(name, "point")
		local star = obj[name]
		local around, up = 2 * math.pi * math.random(), math.rad(12 + 70 * math.random() ^ 1.5)
		local distance = 380
		star.pos.x = distance * math.cos(up) * math.cos(around)
		star.pos.y = distance * math.sin(up)
		star.pos.z = distance * math.cos(up) * math.sin(around)
		star.scale = 1 + math.floor(3 * math.random() ^ 3)
		local warmth = math.random()
		star.color.r, star.color.g, star.color.b = 0.8 + 0.2 * warmth, 0.85, 1 - 0.2 * warmth
		stars[k] = {point = star, rate = 0.5 + 2 * math.random(), phase = 2 * math.pi * math.random()}
	end
end

function sky.update(t)
	-- Between a deep blue and a violet, breathing in brightness.
	local mix = 0.5 + 0.5 * math.sin(t / 9)
	local breath = 0.85 + 0.15 * math.sin(t * 0.7)
	fog.color.r = (0.05 + 0.10 * mix) * breath
	fog.color.g = (0.07 + 0.03 * mix) * breath
	fog.color.b = (0.18 + 0.08 * mix) * breath
	for _, star in ipairs(stars) do
		star.point.color.a = 0.55 + 0.45 * math.sin(t * star.rate + star.phase)
	end
end
