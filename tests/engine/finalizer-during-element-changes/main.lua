-- A finalizer (the collector is made to step often) armed while the engine deletes, copies,
-- renames or links elements, or publishes a material in the frame, would change the same element
-- or the levels under it: rename the mesh being deleted or copied, switch levels and delete the
-- renaming one, rename a mesh a level file publishes, make an image again or delete it while it is
-- published, delete the material being deleted once more or give it to a mesh, delete the mesh
-- being linked or link the instance once more, delete the level whose material the frame
-- publishes. The collector waits while the engine works, so the finalizer runs only after the work
-- (or before it, while the arguments are read), and the elements read afterwards hold what the
-- main script made (AddressSanitizer watches the run).

dofile("verdict.lua")
dofile("finalizer.lua")

local normal = {x = 0, y = 0, z = 1}
local function mesh(name)
	level.add(name, "mesh")
	obj[name]:addPolygon({{pos = {x = -1, y = -1, z = -5}, normal = normal}, {pos = {x = 1, y = -1, z = -5}, normal = normal},
		{pos = {x = 0, y = 1, z = -5}, normal = normal}})
end

-- What the next collection does, once; the count of collections that ran it.
local during
local hits = 0
local function arm(fn)
	during = fn
end

local function garbage()
	local g = {}
	for k = 1, math.random(50) do g[k] = {k} end
end

local n = 0
local function fresh(prefix)
	n = n + 1
	return prefix .. n
end

-- Each step is tried many times a frame, for a few frames.
local steps = {
	{"a mesh renamed while it is deleted", function()
		local doomed = fresh("doomed")
		mesh(doomed)
		garbage()
		arm(function() level.rename(doomed, doomed .. "_renamed") end)
		level.delete(doomed)
		arm(nil)
		expect(obj[doomed] == nil, doomed .. " is still reached after its delete")
	end},
	{"the source of a copy renamed while the copy is made", function()
		local source, copy = fresh("source"), fresh("copy")
		mesh(source)
		garbage()
		arm(function() level.rename(source, source .. "_renamed") end)
		level.copy(source, copy)
		arm(nil)
		expectEqual("vertices of " .. copy, obj[copy] and obj[copy]:getVertexCount(), 3)
		level.delete(source)
		level.delete(copy)
	end},
	{"the levels changed while a mesh is renamed", function()
		local old, new = fresh("old"), fresh("new")
		mesh(old)
		garbage()
		arm(function()
			levelManager.new()
			levelManager.delete("first")
		end)
		level.rename(old, new)
		arm(nil)
		expectEqual("current level", level.name, "first")
		expect(obj[old] == nil and obj[new] ~= nil and obj[new].name == new, old .. " is not renamed " .. new)
		level.delete(new)
	end},
	{"a mesh renamed while a level file publishes it", function()
		garbage()
		arm(function() level.rename("loaded", "renamedLoaded") end)
		level.load("mesh.kxl")
		arm(nil)
		-- Renamed, if at all, at a step of the load after the file was read, not while it publishes.
		local loaded = obj.loaded or obj.renamedLoaded
		expectEqual("vertices of the loaded mesh", loaded and loaded:getVertexCount(), 3)
		for _, name in ipairs({"loaded", "renamedLoaded"}) do
			if obj[name] then level.delete(name) end
		end
	end},
	{"an image made again or deleted while it is published", function()
		local name = fresh("image")
		garbage()
		arm(function()
			texture.add(name, 2, 2, 3)
			texture.delete(name)
		end)
		texture.add(name, 4, 4, 4)
		arm(nil)
		expect(image[name] ~= nil and image[name].size ~= nil, "image " .. name .. " has no entry")
		texture.delete(name)
	end},
	{"a material deleted again while it is deleted", function()
		local doomed, next = fresh("doomedMaterial"), fresh("nextMaterial")
		material.add(doomed)
		material.add(next)
		garbage()
		arm(function() material.delete(doomed) end)
		material.delete(doomed)
		arm(nil)
		expect(mat[doomed] == nil, doomed .. " is still in mat")
		obj.user:material(next)
		expectEqual("material of user", obj.user:material(), next)
		mat[next].diffuse.r = 0.5
		obj.user:material("default")
		material.delete(next)
	end},
	{"a material given to a mesh while it is deleted", function()
		local doomed, next = fresh("doomedMaterial"), fresh("nextMaterial")
		material.add(doomed)
		material.add(next)
		garbage()
		arm(function() obj.user:material(doomed) end)
		material.delete(doomed)
		arm(nil)
		-- Given before the delete began, the material stays.
		local has = obj.user:material()
		expect(has == "default" or (has == doomed and mat[doomed] ~= nil), "user has " .. tostring(has) .. " after " .. doomed .. " went")
		obj.user:material("default")
		if mat[doomed] then material.delete(doomed) end
		material.delete(next)
	end},
	{"the mesh deleted while an instance links it", function()
		local target = fresh("target")
		mesh(target)
		garbage()
		arm(function() level.delete(target) end)
		obj.copy:link(target)
		arm(nil)
		-- The link's arguments are read before it begins: a finalizer run then deletes the mesh.
		if obj[target] then
			expect(obj.copy.pos ~= nil, "the instance linked to " .. target .. " has no pos")
			obj.copy.pos.x = 1
			obj.copy.posOverride = true
			level.delete(target)
		end
	end},
	{"an instance linked again while its link publishes", function()
		local target = fresh("target")
		mesh(target)
		garbage()
		arm(function() obj.copy:link("user") end)
		obj.copy:link(target)
		arm(nil)
		expect(obj.copy.pos ~= nil, "the instance linked to " .. target .. " has no pos")
		obj.copy.pos.x = 1
		obj.copy.posOverride = true
		level.delete(target)
	end},
}

local spares = 200

function main()
	camera.pos.z = 8
	physics.gravity.y = 0
	level.name = "first"
	mesh("user")
	level.add("copy", "instance")
	-- A level whose materials no mesh uses: each is published by the frame once a mesh takes it.
	levelManager.new()
	level.name = "maker"
	for i = 1, spares do material.add("spare" .. i) end
	level.save("spares.kxl", true)
	levelManager.show("first")
	levelManager.delete("maker")
	-- A level file of one mesh.
	levelManager.new()
	level.name = "meshes"
	mesh("loaded")
	level.save("mesh.kxl", true)
	levelManager.show("first")
	levelManager.delete("meshes")
	collectgarbage("setpause", 50)
	collectgarbage("setstepmul", 1000)
	everyCollection(function()
		local fn = during
		if fn then
			during = nil
			hits = hits + 1
			fn()
		end
	end)
end

local step = 1
local stepFrames = 0
local published = 0
local midway = 0
local collections = 0
function perframe()
	arm(nil)
	if step <= #steps then
		local name, run = steps[step][1], steps[step][2]
		for i = 1, 100 do
			run()
			if #problems > 0 then finish(name) end
		end
		collections = collections + hits
		stepFrames = stepFrames + 1
		if stepFrames == 3 then step, stepFrames, hits = step + 1, 0, 0 end
		return
	end
	-- The frame's publication of a loaded material, from one frame to the next. The game level is
	-- made again when a finalizer deleted it between perframe() and the frame's work.
	if not obj.taker then
		levelManager.new()
		level.name = "game"
		mesh("taker")
		level.load("spares.kxl")
		published = 0
		return
	end
	if published > 0 then expect(mat["spare" .. published] ~= nil, "spare" .. published .. " has no entry") end
	if #problems > 0 then finish() end
	-- A finalizer that ran before the frame's work may have deleted the game level: it is made anew.
	if published == spares or engine.frame > 1500 then
		expect(collections + hits > 0, "no armed finalizer ran")
		expectEqual("finalizers run while the frame published a material", midway, 0)
		finish()
	end
	published = published + 1
	local key = "spare" .. published
	obj.taker:material(key)
	arm(function()
		if rawget(mat, key) ~= nil then return end
		levelManager.show("first")
		-- Refused while the frame publishes the material, where no finalizer runs.
		if level.name == "game" then
			midway = midway + 1
		else
			levelManager.delete("game")
		end
	end)
end
