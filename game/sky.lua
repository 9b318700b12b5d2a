-- The sky: the fog colour is also the background, and it breathes slowly
-- between dusk blues; the fog thickens towards the far stars. Stars are
-- point shapes that twinkle by their alpha.

sky = {}

-- The same stars every start: where each is, its size and colour, and how it twinkles.
local stars = {}
math.randomseed(7)
for k = 1, 180 do
	local around, up = 2 * math.pi * math.random(), math.rad(12 + 70 * math.random() ^ 1.5)
	local distance = 380
	local star = {name = "star" .. k}
	star.x = distance * math.cos(up) * math.cos(around)
	star.y = distance * math.sin(up)
	star.z = distance * math.cos(up) * math.sin(around)
	star.scale = 1 + math.floor(3 * math.random() ^ 3)
	star.warmth = math.random()
	star.rate, star.phase = 0.5 + 2 * math.random(), 2 * math.pi * math.random()
	stars[k] = star
end

-- Fog from near the plaza's wall to beyond the stars, and a camera that sees them.
function sky.start()
	fog.on = true
	fog.near, fog.far = 150, 900
	camera.clip.far = 1000
end

local function setUpStar(point, star)
	point.pos.x, point.pos.y, point.pos.z = star.x, star.y, star.z
	point.scale = star.scale
	point.color.r, point.color.g, point.color.b = 0.8 + 0.2 * star.warmth, 0.85, 1 - 0.2 * star.warmth
end

function sky.keep()
	for _, star in ipairs(stars) do elements.get(star.name, "point", setUpStar, star) end
end

function sky.update(t)
	-- Between a deep blue and a violet, breathing in brightness.
	local mix = 0.5 + 0.5 * math.sin(t / 9)
	local breath = 0.85 + 0.15 * math.sin(t * 0.7)
	fog.color.r = (0.05 + 0.10 * mix) * breath
	fog.color.g = (0.07 + 0.03 * mix) * breath
	fog.color.b = (0.18 + 0.08 * mix) * breath
	for _, star in ipairs(stars) do
		obj[star.name].color.a = 0.55 + 0.45 * math.sin(t * star.rate + star.phase)
	end
end
