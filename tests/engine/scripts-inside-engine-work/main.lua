-- Scripts that run inside the engine's own work on a level: a metamethod set on obj runs when
-- level.add writes the new entry, and a finalizer runs wherever Lua allocates (the collector is
-- made to step often). Each tries to delete what the engine is working on; the engine refuses
-- what it is in the middle of and goes on (AddressSanitizer watches the run).

dofile("verdict.lua")
dofile("finalizer.lua")

local finalizers = 0

-- What a finalizer does at each collection cycle: deletes about a third of the elements, now and
-- then makes a new level current and deletes the one before, adds a mesh or a material, or deletes
-- the materials. It may run while a level switch has the tables set aside (level is nil then); an
-- error it raises is dropped, so that only what the engine allows or refuses decides the run.
local function work()
	finalizers = finalizers + 1
	for name in pairs(obj) do
		if math.random() < 0.3 then level.delete(name) end
	end
	if finalizers % 5 == 0 then
		local before = level.name
		level.name = "F" .. finalizers
		levelManager.new()
		level.name = before
		levelManager.delete("F" .. finalizers)
	end
	if finalizers % 7 == 0 then level.add("g" .. finalizers, "mesh") end
	if finalizers % 11 == 0 then material.add("gm" .. finalizers) end
	if finalizers % 13 == 0 then
		for name in pairs(mat) do material.delete(name) end
	end
end

function main()
	-- The entry a mesh is published under is written through obj's __newindex, which deletes it.
	setmetatable(obj, {__newindex = function(t, k, v)
		rawset(t, k, v)
		if k == "z" then level.delete("z") end
	end})
	level.add("z", "mesh")
	level.add("y", "mesh")
	expect(obj.z ~= nil and obj.z.name == "z", "the mesh deleted while it was published has no working entry")
	obj.z.pos.x = 2
	expectEqual("a bound field of that mesh", obj.z.pos.x, 2)
	expect(obj.y ~= nil, "the next mesh was not added")
	setmetatable(obj, nil)
	level.delete("z")
	level.delete("y")

	collectgarbage("setpause", 50)
	collectgarbage("setstepmul", 1000)
	everyCollection(work)
	local kinds = {"mesh", "pointlight", "panel", "null", "particle"}
	for round = 1, 30 do
		for i = 1, 40 do
			local name = "r" .. round .. "_" .. i
			level.add(name, kinds[i % 5 + 1])
			local t = obj[name]
			if t then
				t.pos.x = i
				local _ = t.name
			end
		end
		-- A finalizer may add entries to obj, and a table walked by pairs must not grow: the walk
		-- goes over a list of the entries taken while the collector (and so every finalizer) waits.
		collectgarbage("stop")
		local entries = {}
		for _, t in pairs(obj) do entries[#entries + 1] = t end
		collectgarbage("restart")
		for _, t in ipairs(entries) do
			if t.pos then t.pos.y = round end
		end
		for i = 1, 40, 2 do level.delete("r" .. round .. "_" .. i) end
		level.name = "L" .. round
		levelManager.new()
		if round > 1 then levelManager.delete("L" .. (round - 1)) end
	end
end

function perframe()
	for i = 1, 20 do
		local name = "f" .. engine.frame .. "_" .. i
		level.add(name, "mesh")
		if obj[name] then obj[name].pos.x = 1 end
	end
	if engine.frame >= 20 then
		expect(finalizers > 0, "no finalizer ran")
		finish()
	end
end
