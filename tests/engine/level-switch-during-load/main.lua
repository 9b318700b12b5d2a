-- A load whose loadProgress makes another level current: the meshes and
-- materials of the load are filed in their own level, so the level made
-- current meanwhile neither collides with them once their level removed
-- them nor lists their material (AddressSanitizer watches the walking
-- camera's collisions).

dofile("verdict.lua")

local function corner(x, y) return {pos = {x = x, y = y, z = -5}, normal = {x = 0, y = 0, z = 1}} end

local switched = false
function loadProgress()
	if switched then return end
	switched = true
	levelManager.new()
	level.name = "meanwhile"
end

function main()
	level.name = "walls"
	material.add("stone")
	for i = 1, 20 do
		local name = "wall" .. i
		level.add(name, "mesh")
		obj[name]:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
		obj[name]:material("stone")
		obj[name].collide = true
	end
	level.save("walls.kxl", false)
	levelManager.new()
	level.name = "loaded"
	level.load("walls.kxl")
	expectEqual("the current level after the load", level.name, "meanwhile")
	expect(mat.stone == nil, "the level made current during the load lists the loaded level's material")
	expect(matloaded ~= nil and matloaded.stone ~= nil, "the loaded level does not list its material")
	levelManager.show("loaded")
	for i = 1, 20 do level.delete("wall" .. i) end
	levelManager.show("meanwhile") -- its camera walks (and collides) from the next frame
end

function perframe()
	if engine.frame == 4 then finish() end
end
