-- The post effects in a real run, with the engine's own programs: the default
-- glow lights the dark around a small bright square, which it lacks with the
-- glow off; a framebuffer effect program that inverts the frame inverts the
-- next shot. The check reads the buffer lines of the renderer log.

dofile("verdict.lua")
dofile("shot.lua")

function main()
	plainView(6)
	-- plainView is for shots without glow; this one wants the default.
	engine.glow.on = true
	level.add("white", "material")
	local d = mat.white.diffuse
	d.r, d.g, d.b, d.a = 1, 1, 1, 1
	level.add("square", "mesh")
	local function corner(x, y) return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}} end
	obj.square:addPolygon({corner(-0.25, -0.25), corner(0.25, -0.25), corner(0.25, 0.25)})
	obj.square:addPolygon({corner(-0.25, -0.25), corner(0.25, 0.25), corner(-0.25, 0.25)})
	obj.square:material("white")
end

local function brightness(shot, x, y)
	local r, g, b = shot.pixel(x, y)
	return r + g + b
end

-- On the window's middle row: the middle of the square, and the first column
-- right of it that is dark again.
local function findSquare(shot)
	local y = math.floor(shot.height / 2)
	local left = 0
	while left < shot.width - 1 and brightness(shot, left, y) <= 300 do left = left + 1 end
	local right = left
	while right < shot.width - 1 and brightness(shot, right, y) > 300 do right = right + 1 end
	return math.floor((left + right) / 2), right, y
end

local function check()
	local glow, why = readShot("glow.tga")
	if not glow then return why end
	local plain, why2 = readShot("plain.tga")
	if not plain then return why2 end
	local inverted, why3 = readShot("inverted.tga")
	if not inverted then return why3 end

	local cx, x, y = findSquare(plain)
	expect(brightness(plain, cx, y) > 600, "no bright square on the middle row")
	local beside = x + 4
	expect(brightness(plain, beside, y) < 10, "the dark beside the square is lit without glow")
	expect(brightness(glow, beside, y) > brightness(plain, beside, y) + 30,
		string.format("no halo beside the square: %d with glow, %d without",
			brightness(glow, beside, y), brightness(plain, beside, y)))
	-- (The engine's cursor is a white square in the top-left corner.)
	expect(brightness(glow, 200, 600) < 10, "the far dark is lit with glow")

	for _, p in ipairs({{cx, y}, {200, 600}, {beside, y}}) do
		local r, g, b = plain.pixel(p[1], p[2])
		local ir, ig, ib = inverted.pixel(p[1], p[2])
		expect(math.abs(ir - (255 - r)) <= 2 and math.abs(ig - (255 - g)) <= 2 and math.abs(ib - (255 - b)) <= 2,
			string.format("pixel %d,%d is %d %d %d inverted, %d %d %d plain", p[1], p[2], ir, ig, ib, r, g, b))
	end
end

local tick = 0
function perframe()
	tick = tick + 1
	if tick == 3 then engine.saveFramebuffer("glow.tga") end
	if tick == 5 then
		engine.glow.on = false
		engine.saveFramebuffer("plain.tga")
	end
	if tick == 7 then
		engine.framebufferEffect.fragmentProgram = "shaders/test_invert.fp"
		engine.framebufferEffect.on = true
		engine.saveFramebuffer("inverted.tga")
	end
	if tick == 9 then finish(check()) end
end
