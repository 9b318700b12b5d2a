-- The how-to recipe "A click on a mesh" of docs/lua-api.md, run as written, with its door.kxl made
-- as the recipe says: a script builds a lit, textured door with level.add, saves it with
-- level.save and removes it again, and the tool kxlscriptname gives the saved mesh its script name.
-- The recipe's level.load then calls door("create"); a left press over the door calls
-- door("mouseLDown"), a press beside it calls nothing; the door comes back with its material and
-- texture and shows against the background; and no error reached the console. The case presses
-- the button by setting mouse.pos and mouse.lDown, as the mouse's update does for a real click.
dofile("verdict.lua")
dofile("recipe.lua")
dofile("bmp.lua")
dofile("shot.lua")

runRecipe("A click on a mesh")
local recipeMain, recipePerframe, recipeDoor = main, perframe, door

local created = 0
function door(event)
	if event == "create" then created = created + 1 end
	recipeDoor(event)
end

-- A square door 6 units wide round the origin, facing the camera, in its own material with a
-- picture, saved into door.kxl with its pixels and taken out of the level again.
local function makeDoorLevel()
	writeBmp("wood.bmp", 8, 8, 150, 90, 40)
	material.add("wood")
	mat.wood.diffuse.r, mat.wood.diffuse.g, mat.wood.diffuse.b, mat.wood.diffuse.a = 1, 1, 1, 1
	mat.wood:addTexture("diffuse", "wood.bmp")
	level.add("door", "mesh")
	local n = {x = 0, y = 0, z = 1}
	local function corner(x, y, u, v) return {pos = {x = x, y = y, z = 0}, normal = n, uv = {x = u, y = v}} end
	obj.door:addPolygon({corner(-3, -3, 0, 0), corner(3, -3, 1, 0), corner(3, 3, 1, 1)})
	obj.door:addPolygon({corner(-3, -3, 0, 0), corner(3, 3, 1, 1), corner(-3, 3, 0, 1)})
	obj.door:material("wood")
	level.save("door.kxl", false)
	level.delete("door")
	os.execute("./name-door", "")
	expectEqual("what kxlscriptname said", fileBytes("name-door.log"), "")
end

function main()
	makeDoorLevel()
	recipeMain()
	expectEqual("door(\"create\") calls when the level loaded", created, 1)
	expect(obj.door, "door.kxl brought no door")
	if obj.door then
		expectEqual("the door's vertices", obj.door:getVertexCount(), 6)
		expect(tostring(obj.door:material()):find("^wood"), "the door's material is " .. tostring(obj.door:material()))
	end
end

local function press(x, y)
	mouse.pos.x, mouse.pos.y = x, y
	mouse.lDown = true
end

function perframe()
	local width, height = engine.window.size.x, engine.window.size.y
	if engine.frame == 2 then engine.saveFramebuffer("shot.tga") end
	if engine.frame == 3 then press(10, -10) end
	if engine.frame == 5 then
		expect(not doorOpen, "a press beside the door opened it")
		press(width / 2, -height / 2)
	end
	recipePerframe()
	if engine.frame == 6 then
		expect(doorOpen, "a press on the door did not open it")
		local shot, problem = readShot("shot.tga")
		expect(shot, problem)
		if shot then
			-- The door, 6 units wide 10 units away, reaches 30 % of the picture's half height each way.
			local x, y = shot.width / 2, shot.height / 2
			expectShown(shot, {shot.pixel(x - 300, y)}, {{"the door", x - 40, y - 40, x + 40, y + 40, 0.9}})
		end
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
