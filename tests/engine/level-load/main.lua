-- A level built by a script, saved with level.save and loaded into a fresh
-- level with level.load: the mesh, light and null come back with their values
-- and names, the texture file is found again, and the main log shows the
-- header's counts (see check). A second load into the same level renames.

dofile("verdict.lua")

local function corner(x, y)
	return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = x, y = y}}
end

function main()
	texture.add("checker", 16, 16, 3)
	image.checker:save("checker.bmp")
	level.add("box", "mesh")
	obj.box:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
	obj.box.pos.x = 3
	obj.box.rot.y = 45
	mat.default:addTexture("diffuse", "checker.bmp")
	level.add("sun", "pointlight")
	obj.sun.intensity = 2.5
	obj.sun.color.g = 0.25
	obj.sun.falloff.stop = 40
	level.add("abc", "null")
	obj.abc.scale.z = 4
	level.save("saved.kxl", true)

	level.name = "first"
	levelManager.new()
	level.load("saved.kxl")
	expect(obj.box ~= nil, "no obj.box")
	if obj.box then
		expect(obj.box.pos.x == 3 and obj.box.rot.y == 45, "the box moved: " .. obj.box.pos.x .. " " .. obj.box.rot.y)
		expect(obj.box:getVertexCount() == 3, "the box has " .. obj.box:getVertexCount() .. " vertices")
		expect(obj.box:getVertex(2).pos.x == 1, "the box's second corner")
		expect(obj.box:material() == "default", "the box's material")
	end
	expect(obj.sun ~= nil, "no obj.sun")
	if obj.sun then
		expect(obj.sun.intensity == 2.5, "sun intensity " .. obj.sun.intensity)
		expect(obj.sun.color.g == 0.25 and obj.sun.color.r == 1, "sun colour")
		expect(obj.sun.falloff.stop == 40, "sun falloff")
	end
	expect(obj.abc ~= nil and obj.abc.scale.z == 4, "the null")

	level.load("saved.kxl")
	expect(obj.box0 ~= nil and obj.sun0 ~= nil and obj.abc0 ~= nil, "a second load does not rename")
	level.load("missing.kxl")

	finish()
end
