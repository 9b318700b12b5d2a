-- Elements, materials and loaded levels from a script: level.add, the
-- material table and levelManager. The console lines are checked in the
-- script log (see check).

dofile("verdict.lua")

function main()
	level.add("crate", "mesh")
	expect(obj.crate ~= nil and obj.crate.name == "crate", "no obj.crate")
	expect(mat.default ~= nil, "no mat.default")
	expect(obj.crate:material() == "default", "crate's material is " .. tostring(obj.crate:material()))
	level.add("crate", "mesh")     -- name taken
	level.add("lamp", "pointLight") -- not a type word
	level.add{name = "lamp", type = "Point Light"}
	expect(obj.lamp ~= nil and obj.lamp.intensity == 1, "no obj.lamp")

	obj.crate:addPolygon({{pos = {x = 0, y = 0, z = 0}}, {pos = {x = 1, y = 0, z = 0}}, {pos = {x = 0, y = 1, z = 0}}})
	expect(obj.crate:getVertexCount() == 3, "addPolygon gave " .. tostring(obj.crate:getVertexCount()) .. " vertices")
	level.copy("crate", "crate2")
	expect(obj.crate2:getVertexCount() == 3, "copy has " .. tostring(obj.crate2:getVertexCount()) .. " vertices")
	level.copy("crate2", "crate2") -- the name is taken: nothing changes
	expect(obj.crate2:getVertexCount() == 3, "a copy onto its own name changed it")
	level.rename("crate2", "crate") -- taken: both stay reachable and deletable
	expect(obj.crate2 ~= nil and obj.crate ~= nil and obj.crate ~= obj.crate2, "a refused rename changed obj")
	level.rename("crate2", "box")
	expect(obj.crate2 == nil and obj.box:getVertexCount() == 3, "rename left obj.crate2 or lost obj.box")
	local held = obj.box
	level.delete("box")
	expect(obj.box == nil, "obj.box after delete")
	expect(held.name == nil and held.pos.x == nil, "a held table still reaches the deleted mesh")

	-- A name field that a script wrote names another mesh: the rename moves
	-- the entry under the old name and leaves the other mesh's.
	level.add("first", "mesh")
	level.add("second", "mesh")
	obj.first.name = "second"
	level.rename("first", "third")
	expect(obj.first == nil and obj.second ~= nil and obj.second.name == "second" and obj.third.name == "third",
		"a rename of a mesh whose name field names another took that one's entry")
	level.delete("second")
	level.delete("third")

	material.add("m")
	expect(mat.m ~= nil and mat.m.shiny == 50, "no mat.m")
	material.delete("m")
	expect(mat.m == nil, "mat.m after delete")
	material.delete("default") -- in use by crate

	level.name = "menu"
	local menuCrate = obj.crate
	levelManager.new()
	expect(next(obj) == nil, "obj of the new level is not empty")
	expect(objmenu ~= nil and objmenu.crate ~= nil, "objmenu.crate missing")
	expect(matmenu ~= nil and matmenu.default ~= nil, "matmenu.default missing")
	expect(cameramenu ~= nil and lvl.menu.camera == cameramenu, "cameramenu or lvl.menu.camera missing")
	level.name = "game"
	level.add("gem", "mesh")
	local names = levelManager.list()
	expect(names[0] == "menu" and names[1] == "game" and names[2] == nil, "list: " .. tostring(names[0]) .. ", " .. tostring(names[1]))
	levelManager.swap("menu", "game")
	names = levelManager.list()
	expect(names[0] == "game" and names[1] == "menu", "list after swap: " .. tostring(names[0]) .. ", " .. tostring(names[1]))
	levelManager.swap("game", "elsewhere") -- one line, nothing moves
	levelManager.swap("game", "menu")
	names = levelManager.list()
	expect(names[0] == "menu" and names[1] == "game", "swap with an unknown name moved a level")
	levelManager.delete("game") -- the current level
	levelManager.delete()
	levelManager.delete(5)
	levelManager.hide("nowhere") -- no line
	levelManager.show("menu")
	expect(obj.crate == menuCrate and level.name == "menu", "show did not bring menu back")
	expect(objgame ~= nil, "objgame missing")
	local heldGem = objgame.gem
	levelManager.delete("game")
	expect(objgame == nil, "objgame after delete")
	expect(heldGem.name == nil and heldGem.pos.x == nil, "a held table still reaches a mesh of the deleted level")
	heldGem.visible = false -- writes nothing
	names = levelManager.list()
	expect(names[0] == "menu" and names[1] == nil, "list after delete")
	levelManager.delete("nowhere")
	levelManager.show("nowhere")

	-- Two levels of one name: show takes the first, delete the last.
	levelManager.new()
	level.name = "twin"
	fog.near = 1
	levelManager.new()
	level.name = "twin"
	fog.near = 2
	levelManager.new()
	level.name = "other"
	levelManager.show("twin")
	expect(fog.near == 1, "show did not take the first twin")
	levelManager.show("other")
	levelManager.delete("twin")
	names = levelManager.list()
	expect(names[1] == "twin" and names[2] == "other" and names[3] == nil, "delete did not take the last twin")

	finish()
end
