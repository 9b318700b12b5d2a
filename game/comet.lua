-- A comet that travels a closed path round the plaza, with a trail of
-- fading points behind it. The path is a smooth curve through a few points
-- (a curve element made by level.add has no points of its own, so the script
-- keeps them), drawn as a dotted line of 3D lines. Each lap it rings a chime
-- where it passes: a sound placed in the scene, heard within its range.

comet = {lap = 22}

local through = {
	{70, 24, 0}, {48, 36, -52}, {0, 30, -72}, {-50, 44, -50},
	{-72, 26, 0}, {-46, 20, 50}, {0, 34, 70}, {52, 40, 48},
}

-- The point at the fraction f (0 to 1) of the way round, on a Catmull-Rom
-- spline through the points above.
local function along(f)
	local n = #through
	local s = (f % 1) * n
	local i = math.floor(s)
	local u = s - i
	local function p(k) return through[(i + k) % n + 1] end
	local p0, p1, p2, p3 = p(-1), p(0), p(1), p(2)
	local point = {}
	for axis = 1, 3 do
		local a, b, c, d = p0[axis], p1[axis], p2[axis], p3[axis]
		point[axis] = 0.5 * (2 * b + (c - a) * u + (2 * a - 5 * b + 4 * c - d) * u * u + (3 * b - a - 3 * c + d) * u * u * u)
	end
	return point
end

-- A dotted line: every other step of the path is a 3D line.
local pathSteps = 96
local path = {}
for k = 0, pathSteps - 1, 2 do path[#path + 1] = "cometPath" .. k end

local function setUpPathLine(line, k)
	local a, b = along(k / pathSteps), along((k + 1) / pathSteps)
	line.pos.x, line.pos.y, line.pos.z = a[1], a[2], a[3]
	line.scale.x, line.scale.y, line.scale.z = b[1] - a[1], b[2] - a[2], b[3] - a[3]
	line.color.r, line.color.g, line.color.b, line.color.a = 0.6, 0.8, 1, 0.3
end

-- The head (trail[1]) and the points behind it, each smaller and fainter.
local trail = {}
for k = 0, 19 do trail[k + 1] = "comet" .. k end

local function setUpTrailPoint(point, k)
	point.scale = math.max(2, 9 - k * 0.4)
	point.color.r, point.color.g, point.color.b, point.color.a = 0.85, 0.95, 1, 1 - k / 20
end

function comet.start()
	comet.chime = sounds.load("chime.wav")
	if comet.chime then
		comet.chime:loop(false)
		comet.chime:directional(true)
		comet.chime:range(120)
	end
end

function comet.keep()
	for i, name in ipairs(path) do elements.get(name, "line", setUpPathLine, 2 * (i - 1)) end
	for i, name in ipairs(trail) do elements.get(name, "point", setUpTrailPoint, i - 1) end
end

local lastLap = 0

function comet.update(t)
	for i, name in ipairs(trail) do
		local p = along((t - (i - 1) * 0.05) / comet.lap)
		local pos = obj[name].pos
		pos.x, pos.y, pos.z = p[1], p[2], p[3]
	end
	local head = obj[trail[1]].pos
	comet.x, comet.z = head.x, head.z
	local lap = math.floor(t / comet.lap)
	if lap > lastLap and comet.chime then
		comet.chime:pos(head.x, head.y, head.z)
		comet.chime:rewind()
		comet.chime:play()
	end
	lastLap = lap
end
