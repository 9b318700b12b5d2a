-- The sample game's start view, for the cases that run the game (their
-- prepare brings it in as sample-main.lua): dofile("startview.lua") after
-- shot.lua gives holdStartView and compareStartViews.

-- Holds the camera at the view the game starts with (no fall, no turn):
-- called once the game's scripts are loaded, it wraps their main().
function holdStartView()
	local gameMain = main
	function main()
		gameMain()
		physics.gravity.y = 0
		camera.freeze = true
	end
end

-- What of the start view does not move with time: the floor's colours in the
-- lower left, the pool's colour (black without the water's programs) and the
-- floor's sharpness (a frame of the glow's blurred copy alone is soft).

local function mean(shot, x0, y0, x1, y1)
	local sum, count = {0, 0, 0}, 0
	for y = y0, y1, 2 do
		for x = x0, x1, 2 do
			local r, g, b = shot.pixel(x, y)
			sum[1], sum[2], sum[3] = sum[1] + r, sum[2] + g, sum[3] + b
			count = count + 1
		end
	end
	return {sum[1] / count, sum[2] / count, sum[3] / count}
end

-- The mean difference of horizontal neighbours over the near floor.
local function sharpness(shot)
	local sum, count = 0, 0
	for y = math.floor(shot.height * 0.7), math.floor(shot.height * 0.85), 3 do
		for x = 0, math.floor(shot.width * 0.75) do
			local r1, g1, b1 = shot.pixel(x, y)
			local r2, g2, b2 = shot.pixel(x + 1, y)
			sum = sum + math.abs(r1 - r2) + math.abs(g1 - g2) + math.abs(b1 - b2)
			count = count + 1
		end
	end
	return sum / count
end

local function measure(shot)
	local w, h = shot.width, shot.height
	local function at(fx, fy, fw, fh)
		return mean(shot, math.floor(w * fx), math.floor(h * fy), math.floor(w * (fx + fw)), math.floor(h * (fy + fh)))
	end
	return {
		patches = {floor1 = at(0.1, 0.85, 0.04, 0.03), floor2 = at(0.25, 0.9, 0.04, 0.03), floor3 = at(0.35, 0.8, 0.04, 0.03),
			pool = at(0.08, 0.58, 0.2, 0.04)},
		sharpness = sharpness(shot),
	}
end

-- "same" when the start views in two saved frames agree in every measure
-- (colours within 12 of 255, sharpness within a fifth), else what differs.
function compareStartViews(firstPath, secondPath)
	local first, second = readShots(firstPath, secondPath)
	if not first then return second end
	local a, b = measure(first), measure(second)
	local differences = {}
	for _, name in ipairs({"floor1", "floor2", "floor3", "pool"}) do
		local colour, other = a.patches[name], b.patches[name]
		for c = 1, 3 do
			if math.abs(colour[c] - other[c]) > 12 then
				differences[#differences + 1] = string.format("%s %.0f %.0f %.0f against %.0f %.0f %.0f", name,
					colour[1], colour[2], colour[3], other[1], other[2], other[3])
				break
			end
		end
	end
	if a.sharpness < 0.8 * b.sharpness or b.sharpness < 0.8 * a.sharpness then
		differences[#differences + 1] = string.format("sharpness %.2f against %.2f", a.sharpness, b.sharpness)
	end
	if #differences == 0 then return "same" end
	return table.concat(differences, "; ")
end
