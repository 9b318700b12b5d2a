-- With the letterbox bars on (as a game starts), the perspective view follows the window and the
-- camera as it does without them: after the window becomes 1000 x 400 and camera.fov 60, a box
-- as high as it is wide still shows square, at the size that fov gives (69 pixels high).

dofile("verdict.lua")
dofile("shot.lua")

function main()
	camera.freeze = true
	engine.glow.on = false
	fog.color.r, fog.color.g, fog.color.b = 0, 0, 0
	level.add("square", "box")
	obj.square.pos.z = -20
	obj.square.scale.x, obj.square.scale.y, obj.square.scale.z = 2, 2, 0.1
end

-- The run of lit pixels along a row (or a column) through the picture's middle: its length
-- and its middle.
local function extent(shot, vertical, at)
	local first, last
	for i = 0, (vertical and shot.height or shot.width) - 1 do
		local r = vertical and shot.pixel(at, i) or shot.pixel(i, at)
		if r > 128 then
			first = first or i
			last = i
		end
	end
	if not first then return 0, at end
	return last - first + 1, math.floor((first + last) / 2)
end

local shotFrame
function perframe()
	if engine.frame == 3 then
		engine.window.size.x, engine.window.size.y = 1000, 400
		engine.window.apply()
		camera.fov = 60
	elseif engine.frame == 8 then
		engine.saveFramebuffer("shot.tga")
		shotFrame = engine.frame
	elseif shotFrame and engine.frame == shotFrame + 2 then
		local shot, problem = readShot("shot.tga")
		if not shot then finish(problem) end
		expectEqual("the shot's size", shot.width .. " x " .. shot.height, "1000 x 400")
		local width, middle = extent(shot, false, math.floor(shot.height / 2))
		local height = extent(shot, true, middle)
		-- 2 of the 20 * tan(30) units above the middle, over 200 pixels.
		expect(math.abs(height - 69) <= 3, "the box is " .. height .. " pixels high instead of 69")
		expect(math.abs(width - height) <= 3, "the box is " .. width .. " x " .. height .. " pixels: not square")
		finish()
	end
end
