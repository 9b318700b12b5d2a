-- The end of a load seen from a script: loadProgress on every fifth step of
-- the count, which goes on across loads, each mesh's function called with
-- "create", an OBJ file imported as triangles, and a level of meshes, lights,
-- nulls, materials and image files that saves, loads and saves again to the
-- same bytes.

dofile("verdict.lua")

seen = {}
function loadProgress(fraction)
	seen[#seen + 1] = fraction
end

created = {}
function made(what)
	created[#created + 1] = what
end

local function near(a, b)
	return a ~= nil and math.abs(a - b) < 1e-5
end

local function corner(x, y)
	return {pos = {x = x, y = y, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = x, y = y}}
end

local function bytes(name)
	local file = io.open(name, "rb")
	if not file then return nil end
	local all = file:read("*a")
	file:close()
	return all
end

function main()
	-- scripted.kxl: two stored textures, one material, two meshes calling made, a null.
	-- Nine steps of eleven: the fifth shows. The second load's first step is the
	-- tenth of the count and its sixth the fifteenth.
	level.load("scripted.kxl")
	expect(#created == 2 and created[1] == "create" and created[2] == "create", "create calls of the first load")
	level.load("scripted.kxl")
	expect(#created == 6, "a second load calls every mesh's function: " .. #created)
	expect(#seen == 3, "loadProgress calls: " .. #seen)
	expect(near(seen[1], 5 / 11) and near(seen[2], 1 / 11) and near(seen[3], 6 / 11), "progress fractions")
	expect(obj.a0 ~= nil and obj.n0 ~= nil, "the second load's names")

	-- A create function that loads the file again (whose end calls every function once more) and
	-- there deletes a mesh that both loads' calls have still to reach: each passes it over. The
	-- third load makes a1 and b1, the one inside it a2 and b2.
	local calls, nested = 0, false
	made = function()
		calls = calls + 1
		if not nested then
			nested = true
			level.load("scripted.kxl")
		elseif obj.b1 then
			level.delete("b1")
		end
	end
	level.load("scripted.kxl")
	expect(obj.b1 == nil and obj.a2 ~= nil and obj.b2 ~= nil, "the meshes after a load inside a create call")
	expect(calls == 12, "create calls around the deleted mesh: " .. calls)

	level.load("models/crate.obj")
	expect(obj.crate ~= nil and obj.crate:getVertexCount() == 36, "six quads are twelve triangles")

	level.name = "first"
	levelManager.new()
	texture.add("red", 16, 16, 3)
	image.red:setValue(0, 0, 1, 0, 0)
	image.red:save("red.bmp")
	texture.add("blue", 32, 16, 3)
	image.blue:save("blue.bmp")
	level.add("floor", "mesh")
	obj.floor:addPolygon({corner(0, 0), corner(4, 0), corner(0, 4)})
	obj.floor:addPolygon({corner(4, 0), corner(4, 4), corner(0, 4)})
	obj.floor.pos.y = -1
	material.add("stone")
	mat.stone:addTexture("diffuse", "red.bmp")
	mat.stone:addTexture("color 1", "blue.bmp")
	mat.stone.shiny = 20
	obj.floor:material("stone")
	level.add("box", "mesh")
	obj.box:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
	level.add("lamp", "pointlight")
	obj.lamp.pos.z = 5
	level.add("spot", "spotlight")
	obj.spot.cone = 20
	level.add("pivot", "null")
	obj.pivot.rot.y = 90
	level.save("a.kxl", true)
	level.name = "built"
	levelManager.new()
	level.load("a.kxl")
	expect(obj.floor ~= nil and obj.floor:material() == "stone", "the floor's material")
	level.save("b.kxl", true)
	local a, b = bytes("a.kxl"), bytes("b.kxl")
	expect(a ~= nil and #a > 292, "a.kxl was written")
	expect(a == b, "saved, loaded and saved again: " .. tostring(a and #a) .. " and " .. tostring(b and #b) .. " bytes")

	finish()
end
