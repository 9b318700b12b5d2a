-- The scene pass of a real run for each engine.optimize value: a red mesh, a
-- sphere, a white 3D line and a half-transparent green mesh over black. Every
-- known path shows the mesh; "foo" draws no mesh but still the line, the
-- sphere and the transparent mesh, which is drawn once (half green, not three
-- quarters). Then, on the frustum-culled path, the frozen frustum's debug view
-- shows its planes, and the frozen frustum keeps a mesh behind the camera
-- culled after the camera turns round to face it.

dofile("verdict.lua")
dofile("shot.lua")

local function square(name, x, y, z, materialName)
	level.add(name, "mesh")
	local m = obj[name]
	local function corner(px, py) return {pos = {x = px, y = py, z = 0}, normal = {x = 0, y = 0, z = 1}} end
	m:addPolygon({corner(-0.5, -0.5), corner(0.5, -0.5), corner(0.5, 0.5)})
	m:addPolygon({corner(-0.5, -0.5), corner(0.5, 0.5), corner(-0.5, 0.5)})
	m.pos.x, m.pos.y, m.pos.z = x, y, z
	m:material(materialName)
end

local function colour(name, r, g, b, a)
	level.add(name, "material")
	local d = mat[name].diffuse
	d.r, d.g, d.b, d.a = r, g, b, a
end

function main()
	plainView(6)
	colour("red", 1, 0, 0, 1)
	colour("glass", 0, 1, 0, 0.5)
	square("mesh", -1.5, 0, 0, "red")
	square("pane", 1.5, 0, 0, "glass")
	square("behind", 0, 0, 12, "red")
	obj.behind.rot.y = 180 -- facing the camera once it has turned
	level.add("ball", "sphere")
	obj.ball.pos.y = 1.5
	level.add("stroke", "line")
	obj.stroke.pos.x, obj.stroke.pos.y = -2, -1.5
	obj.stroke.scale.x = 4
end

-- Where each thing shows in the 1024 x 768 window, and what it looks like.
local function isRed(r, g, b) return r > 150 and g < 60 and b < 60 end
local function isBlack(r, g, b) return r + g + b < 30 end
local function isHalfGreen(r, g, b) return r < 30 and b < 30 and g > 108 and g < 148 end
local function isLit(r, g, b) return r + g + b > 60 end
local function isWhite(r, g, b) return r > 200 and g > 200 and b > 200 end

-- Whether any pixel of the column x from y0 to y1 passes the test (a line is
-- a pixel or two thick).
local function anyInColumn(shot, x, y0, y1, test)
	for y = y0, y1 do
		if test(shot.pixel(x, y)) then return true end
	end
	return false
end

-- How many pixels (of every second row and column) have the colour of a
-- frustum plane's debug marker, plane i drawn in (i, i + 1, i + 2) / 9.
local function markerPixels(shot)
	local count = 0
	for y = 0, shot.height - 1, 2 do
		for x = 0, shot.width - 1, 2 do
			local r, g, b = shot.pixel(x, y)
			for i = 0, 5 do
				if math.abs(r - i * 255 / 9) <= 2 and math.abs(g - (i + 1) * 255 / 9) <= 2
					and math.abs(b - (i + 2) * 255 / 9) <= 2 then
					count = count + 1
				end
			end
		end
	end
	return count
end

local function checkMode(mode, shot)
	local meshShows = mode ~= "foo"
	local r, g, b = shot.pixel(440, 384)
	expect((meshShows and isRed or isBlack)(r, g, b),
		string.format("%s: the mesh's pixel is %d %d %d", mode, r, g, b))
	r, g, b = shot.pixel(640, 384)
	expect(isHalfGreen(r, g, b), string.format("%s: the transparent mesh's pixel is %d %d %d", mode, r, g, b))
	r, g, b = shot.pixel(535, 290)
	expect(isLit(r, g, b), string.format("%s: the sphere's pixel is %d %d %d", mode, r, g, b))
	expect(anyInColumn(shot, 540, 465, 495, isWhite), mode .. ": no line")
	expect(markerPixels(shot) == 0, mode .. ": plane markers without the debug view")
end

-- Each step: what to set, and what to check in the frame shot a few frames later.
local steps = {}
for _, mode in ipairs({"none", "list", "modern", "vbo", "foo"}) do
	steps[#steps + 1] = {set = function() engine.optimize = mode end, check = function(shot) checkMode(mode, shot) end}
end
local function behindShows(shot) return isRed(shot.pixel(512, 384)) end

steps[#steps + 1] = {
	set = function()
		engine.optimize = "modern"
		camera.freezeFrustum = true
		engine.frustumDebug = true
	end,
	check = function(shot) expect(markerPixels(shot) > 0, "the frozen frustum's debug view shows no plane") end,
}
steps[#steps + 1] = {
	set = function() camera.rot.y = 180 end,
	check = function(shot) expect(not behindShows(shot), "the frozen frustum drew the mesh behind it") end,
}
steps[#steps + 1] = {
	set = function()
		camera.freezeFrustum = false
		engine.frustumDebug = false
	end,
	check = function(shot) expect(behindShows(shot), "the mesh behind is not in view after the turn") end,
}

local step, tick = 1, 0
function perframe()
	tick = tick + 1
	if tick == 2 then steps[step].set() end
	if tick == 5 then engine.saveFramebuffer("shot" .. step .. ".tga") end
	if tick == 7 then
		local shot, why = readShot("shot" .. step .. ".tga")
		if not shot then finish(why) end
		steps[step].check(shot)
		step, tick = step + 1, 0
		if step > #steps then finish() end
	end
end
