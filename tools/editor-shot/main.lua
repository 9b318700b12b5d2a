-- The scene of the README's picture of the editor (tools/make-screenshot): a
-- small level of a brick crate on a stone floor under a lamp, the editor shown
-- over it with the crate selected. The script then types ctrl-m into the
-- window, which opens the material editor, and clicks the corner panel
-- "shot": the first click saves that frame as editor.bmp, the next one ends
-- the engine.

-- Writes a 24-bit picture of size x size pixels, each coloured by
-- colour(x, y) as r, g, b (0 to 255), through an image of the engine's own.
local function writeBmp(path, size, colour)
	texture.add(path, size, size, 3)
	for y = 0, size - 1 do
		for x = 0, size - 1 do
			local r, g, b = colour(x, y)
			image[path]:setValue(x, y, r / 255, g / 255, b / 255)
		end
	end
	image[path]:save(path)
end

-- Bricks: rows of 16 pixels, every other row shifted by half a brick, with
-- light mortar between them.
local function brick(x, y)
	local row = math.floor(y / 16)
	local shifted = (x + (row % 2) * 16) % 32
	if y % 16 < 2 or shifted < 2 then return 200, 196, 186 end
	local shade = ((row * 7 + math.floor((x + (row % 2) * 16) / 32) * 3) % 5) * 8
	return 150 + shade, 70 + shade / 2, 48
end

-- Stone flags: a grey grid of 32-pixel slabs, each a little lighter or darker.
local function stone(x, y)
	if x % 32 < 1 or y % 32 < 1 then return 70, 70, 74 end
	local shade = ((math.floor(x / 32) * 5 + math.floor(y / 32) * 3) % 4) * 10
	return 120 + shade, 122 + shade, 126 + shade
end

local function corner(x, z, u, v)
	return {pos = {x = x, y = 0, z = z}, normal = {x = 0, y = 1, z = 0}, uv = {x = u, y = v}}
end

function main()
	writeBmp("bricks.bmp", 64, brick)
	writeBmp("stone.bmp", 64, stone)
	material.add("bricks")
	mat.bricks:addTexture("diffuse", "bricks.bmp")
	material.add("stone")
	mat.stone:addTexture("diffuse", "stone.bmp")

	level.add("floor", "mesh")
	obj.floor:addPolygon({corner(-4, -4, 0, 0), corner(-4, 4, 0, 4), corner(4, 4, 4, 4)})
	obj.floor:addPolygon({corner(-4, -4, 0, 0), corner(4, 4, 4, 4), corner(4, -4, 4, 0)})
	obj.floor:material("stone")
	obj.floor.pos.y = -1
	level.add("lamp", "pointlight")
	obj.lamp.pos.x, obj.lamp.pos.y, obj.lamp.pos.z = 2, 4, 3
	fog.color.r, fog.color.g, fog.color.b = 0.3, 0.34, 0.4
	engine.widescreen.on = false
	engine.glow.on = false

	-- Looking down on the scene from the front left; the new cube is framed
	-- along this view.
	camera.rot.x, camera.rot.y = -25, -30
	editor.visible = true
	editor.add("cube")
	obj.cube:material("bricks")

	level.add("shot", "panel")
	obj.shot.pos.x, obj.shot.pos.y, obj.shot.pos.z = 560, -330, 150
	obj.shot.percent = false
	obj.shot.scale.x, obj.shot.scale.y = 16, 16
	obj.shot.color.r, obj.shot.color.g, obj.shot.color.b, obj.shot.color.a = 0, 0, 0, 0.02
	local saved = false
	obj.shot.onMouseLUp = function()
		if saved then os.exit() end
		engine.saveFramebuffer("editor.bmp")
		saved = true
	end
end
