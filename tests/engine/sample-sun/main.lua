-- The sample game's sun (its own scripts, brought in by prepare) wears its picture without a
-- seam: with a picture that changes smoothly everywhere and repeats without a seam (in place of
-- the game's sun.tga), the sun shows no jump of colour between two neighbouring pixels anywhere
-- inside its disc, seen from level with it, from below and from above, at two turns of it.
-- Everything else of the scene is hidden, and the glow is off. (Texture coordinates that jump
-- from one face to the next showed as a band of saw teeth across the sun.)

dofile("verdict.lua")
dofile("shot.lua")

-- The picture: red a wave across it, green a wave down it, each one period over the picture.
local function writeSmoothPicture(path, side)
	local function u16(n) return string.char(n % 256, math.floor(n / 256)) end
	local pixels = {}
	for y = 0, side - 1 do
		for x = 0, side - 1 do
			local r = 128 + 100 * math.sin(2 * math.pi * (x + 0.5) / side)
			local g = 128 + 100 * math.sin(2 * math.pi * (y + 0.5) / side)
			pixels[#pixels + 1] = string.char(60, math.floor(g), math.floor(r))
		end
	end
	local file = io.open(path, "wb")
	file:write("\0\0\2" .. string.rep("\0", 9) .. u16(side) .. u16(side) .. "\24\0" .. table.concat(pixels))
	file:close()
end
writeSmoothPicture("pictures/sun.tga", 128)

dofile("sample-main.lua")
local gameFrame = perframe

-- Views of the sun from 20 units south: the eye's height above the sun's centre and the sun's turn.
-- (The view stays level, so the sun lies above or below the middle of the shot.)
local views = {{0, 0}, {-4, 0}, {4, 0}, {0, 37}, {-4, 37}}

-- The camera looking north at the sun from 20 units south, its eye that much higher than the sun's centre.
local function lookAtSun(rise)
	local c = orrery.centre
	camera.pos.x, camera.pos.z = c[1], c[3] + 20
	camera.pos.y = c[2] + rise - engine.rift.extraHeight
	camera.rot.x, camera.rot.y, camera.rot.z = 0, 0, 0
end

-- Pairs of neighbouring pixels whose colours jump, in the middle of the sun's disc: the pixels
-- of another colour than the background (at the left edge, 40 rows down) in the middle half of the
-- shot's width (the pool's water lies in the corner), below the developer picture at the top,
-- within 0.85 of the disc's radius from its centre. nil when the disc is not whole in the shot.
local function jumps(shot)
	local br, bg, bb = shot.pixel(0, 40)
	local x0, y0, x1, y1 = math.huge, math.huge, -1, -1
	for y = 40, shot.height - 1 do
		for x = shot.width / 4, shot.width * 3 / 4 do
			local r, g, b = shot.pixel(x, y)
			if math.abs(r - br) + math.abs(g - bg) + math.abs(b - bb) > 30 then
				x0, y0, x1, y1 = math.min(x0, x), math.min(y0, y), math.max(x1, x), math.max(y1, y)
			end
		end
	end
	if x0 <= shot.width / 4 or y0 <= 40 or x1 >= shot.width * 3 / 4 or y1 >= shot.height - 1 then return nil end
	local cx, cy, inner = (x0 + x1) / 2, (y0 + y1) / 2, 0.85 * (x1 - x0) / 2
	local found = 0
	for y = math.floor(cy - inner), math.ceil(cy + inner) do
		for x = math.floor(cx - inner), math.ceil(cx + inner) do
			if (x - cx) ^ 2 + (y - cy) ^ 2 < inner ^ 2 then
				local r, g = shot.pixel(x, y)
				local r2, g2 = shot.pixel(x + 1, y)
				local r3, g3 = shot.pixel(x, y + 1)
				if math.max(math.abs(r - r2), math.abs(g - g2), math.abs(r - r3), math.abs(g - g3)) > 40 then
					found = found + 1
				end
			end
		end
	end
	return found
end

local view, started = 0, false
function perframe()
	if not started then
		gameFrame()
		if engine.frame >= 8 and obj.sun and fps > 0 then
			started = true
			physics.gravity.y = 0
			engine.glow.on = false
			mouse.visible = false
			for name, element in pairs(obj) do
				if name ~= "sun" and type(element) == "table" and element.visible ~= nil then element.visible = false end
			end
		end
		return
	end
	if view > 0 and view <= #views then
		local shot, why = readShot("sun.tga")
		if shot then
			expectEqual("jumps of colour on the sun seen from " .. views[view][1] .. " above at turn " .. views[view][2],
				jumps(shot) or "no whole sun in the shot", 0)
		else
			expect(false, why)
		end
	end
	view = view + 1
	if view > #views then finish() end
	lookAtSun(views[view][1])
	obj.sun.rot.y = views[view][2]
	engine.saveFramebuffer("sun.tga")
end
