-- A game whose window is smaller than the mirrors' 512 x 512 pictures (here
-- 320 x 240): the sample game's polished slab and its pool of water, each
-- seen from above its edge, mirror the white sky over their whole surface:
-- no part of them is left dark.

engine.window.size.x = 320
engine.window.size.y = 240
dofile("verdict.lua")
dofile("shot.lua")

function main()
	plainView(0)
	camera.freeze = true
	fog.color.r, fog.color.g, fog.color.b = 1, 1, 1
	level.load("pool.kxl")
end

-- The mean brightness (r + g + b) of the rows from top to bottom, over the
-- columns from left to right.
local function brightness(shot, top, bottom, left, right)
	local sum, count = 0, 0
	for y = top, bottom do
		for x = left, right do
			local r, g, b = shot.pixel(x, y)
			sum, count = sum + r + g + b, count + 1
		end
	end
	return sum / count
end

local views = {
	{"slab.tga", "polishedSlab", 4, 8},
	{"pool.tga", "pool", 4, 8},
}
local tick, view = 0, 0
function perframe()
	tick = tick + 1
	if tick % 3 ~= 0 then return end
	view = view + 1
	local current = views[view]
	if current then
		local mesh = obj[current[2]]
		camera.pos.x, camera.pos.y, camera.pos.z = mesh.pos.x, mesh.pos.y + current[3], mesh.pos.z + current[4]
		engine.saveFramebuffer(current[1])
		return
	end
	-- The lower rows of each shot show only the mirroring surface, as bright
	-- on its right as on its left.
	for _, seen in ipairs(views) do
		local shot, problem = readShot(seen[1])
		if not shot then
			expect(false, problem)
		else
			local left = brightness(shot, 170, 235, 0, 99)
			local right = brightness(shot, 170, 235, 220, 319)
			expect(left > 300 and right > 0.8 * left, string.format("the %s is %d bright on its left, %d on its right",
				seen[2], left, right))
		end
	end
	finish()
end
