-- A finalizer armed while a mesh is being deleted (the collector is made to step often) would, if
-- it ran while the mesh is still found by name, grow hair on it and give it a material. The
-- collector waits while the engine deletes, so no finalizer runs in the middle of it; the mesh goes,
-- and neither the hair nor the material reaches its memory afterwards (AddressSanitizer watches the
-- run).

dofile("verdict.lua")
dofile("finalizer.lua")

local normal = {x = 0, y = 0, z = 1}
local hair, doomedEntry
local doomed
local reached = 0
local collections = 0

local function mesh(name)
	level.add(name, "mesh")
	obj[name]:addPolygon({{pos = {x = -1, y = -1, z = 0}, normal = normal}, {pos = {x = 1, y = -1, z = 0}, normal = normal},
		{pos = {x = 0, y = 1, z = 0}, normal = normal}})
end

local function holdDoomed()
	collections = collections + 1
	if doomed then
		hair:setObject(doomed)
		doomedEntry:material("gold")
		if doomedEntry:material() == "gold" then reached = reached + 1 end
	end
end

function main()
	camera.pos.z = 8
	physics.gravity.y = 0
	mesh("live")
	material.add("gold")
	level.add("grass", "hair")
	hair = obj.grass
	hair.number = 4
	collectgarbage("setpause", 50)
	collectgarbage("setstepmul", 1000)
	everyCollection(holdDoomed)
end

local step = "deleting"
local stepFrame = 0
function perframe()
	if step == "deleting" then
		for i = 1, 200 do
			local name = "doomed" .. engine.frame .. "_" .. i
			mesh(name)
			hair:setObject(name)
			doomedEntry = obj[name]
			local garbage = {}
			for k = 1, math.random(50) do garbage[k] = {k} end
			doomed = name
			level.delete(name)
			doomed = nil
		end
		expectEqual("finalizers that reached a mesh while it was deleted", reached, 0)
		if #problems > 0 then finish() end
		if engine.frame >= 10 then
			expect(collections > 0, "no finalizer ran")
			step, stepFrame = "after", engine.frame
		end
	elseif step == "after" then
		-- The hair grows anew elsewhere, the material changes and goes: none of it reaches the
		-- deleted meshes.
		hair:setObject("live")
		hair.number = 6
		mat.gold.diffuse.a = 0.5
		mat.gold:deleteTexture("diffuse")
		step = "drawn"
	elseif step == "drawn" and engine.frame >= stepFrame + 3 then
		collectgarbage("stop")
		material.delete("gold")
		expect(mat.gold == nil, "the material given to deleted meshes is still held by them")
		finish()
	end
end
