-- The how-to recipe "Switching and reloading levels" of docs/lua-api.md, run as written: the game
-- level is current after main() with the menu put aside; m switches to the menu and back; r reads
-- the game level afresh (a moved mesh is back in its place); the game level's block shows against
-- its background, before and after r, and so does the menu's title; no error reached the
-- console. The case makes game.kxl first: a level built with level.add and saved with
-- level.save. The case presses the keys by setting their keyboard fields, as the
-- keyboard's update does.
dofile("verdict.lua")
dofile("shot.lua")
dofile("recipe.lua")

runRecipe("Switching and reloading levels")
local recipeMain, recipePerframe = main, perframe

local function levels()
	local list = levelManager.list()
	return list[0] .. ", " .. list[1] .. (list[2] and ", ..." or "")
end

-- A level file with one mesh, block: a white triangle with its right angle at the origin, 1 unit a
-- side, facing the camera. It is made here and taken out of the level again.
local function makeGameLevel()
	material.add("white")
	mat.white.diffuse.r, mat.white.diffuse.g, mat.white.diffuse.b, mat.white.diffuse.a = 1, 1, 1, 1
	level.add("block", "mesh")
	local n = {x = 0, y = 0, z = 1}
	obj.block:addPolygon({{pos = {x = 0, y = 0, z = 0}, normal = n}, {pos = {x = 1, y = 0, z = 0}, normal = n},
		{pos = {x = 0, y = 1, z = 0}, normal = n}})
	obj.block:material("white")
	level.save("game.kxl", false)
	level.delete("block")
end

-- The shots, each with where to look in it: inside the block, 5 units from the game level's
-- camera, or the middle of the window, where the title stands.
local function inBlock(shot) return boxInShot(shot, 5, 0.1, 0.1, 0.4, 0.4) end
local function inTitle(shot)
	local x, y = shot.width / 2, shot.height / 2
	return x - 20, y - 6, x + 20, y + 6
end
local shots = {
	{"game.tga", "the block", inBlock, 0.9},
	{"menu.tga", "the title", inTitle, 0.1},
	{"reloaded.tga", "the block after r", inBlock, 0.9},
}

local function expectShots()
	for _, case in ipairs(shots) do
		local path, what, place, share = unpack(case)
		local shot, problem = readShot(path)
		expect(shot, problem)
		if shot then
			local left, top, right, bottom = place(shot)
			local background = {shot.pixel(shot.width / 2 - 300, shot.height / 2)}
			expectShown(shot, background, {{what, left, top, right, bottom, share}})
		end
	end
end

function main()
	makeGameLevel()
	recipeMain()
end

function perframe()
	local frame = engine.frame
	if frame == 2 then
		expectEqual("the current level after main()", level.name, "game")
		expectEqual("the loaded levels", levels(), "menu, game")
		expect(objmenu and objmenu.title, "the menu's title is not kept as objmenu.title")
		expect(obj.block, "the game level has no block")
	end
	if frame == 3 or frame == 5 then keyboard.mDown = true end
	if frame == 7 then
		obj.block.pos.x = 5
		keyboard.rDown = true
	end
	recipePerframe()
	if frame == 2 then engine.saveFramebuffer("game.tga") end
	if frame == 3 then
		expectEqual("the current level after m", level.name, "menu")
		expect(obj.title, "the menu's title is not in obj")
		engine.saveFramebuffer("menu.tga")
	end
	if frame == 5 then expectEqual("the current level after m again", level.name, "game") end
	if frame == 7 then
		expectEqual("the current level after r", level.name, "game")
		expectEqual("the loaded levels after r", levels(), "menu, game")
		expectEqual("the block's place after r", obj.block and obj.block.pos.x, 0)
		engine.saveFramebuffer("reloaded.tga")
	end
	if frame == 8 then
		expectShots()
		expectEqual("errors on the console", scriptErrors(), "")
		finish()
	end
end
