-- ctrl-r takes the level's meshes away one after another while a finalizer runs now and then
-- (the collector is made to step often). A finalizer that ran once a mesh has been taken, but
-- before the others, would grow hair on it and link an instance to it by its name: the collector
-- waits while the reload takes the meshes away, so none runs there, and what the finalizers do
-- afterwards holds no taken mesh (AddressSanitizer watches the run).

dofile("verdict.lua")
dofile("finalizer.lua")
engine.title = "reload finalizer case"

local hair, copy
local midway = 0
local collections = 0

local function holdTakenMesh()
	collections = collections + 1
	-- a0 comes first in the level's list, the mesh "last" at its end.
	if obj and obj.a0 == nil and obj.last ~= nil then
		midway = midway + 1
		hair:setObject("a0")
		copy:link("a0")
	end
end

function main()
	camera.pos.z = 8
	physics.gravity.y = 0
	level.load("meshes.kxl")
	level.add("grass", "hair")
	hair = obj.grass
	hair.number = 4
	level.add("copy", "instance")
	copy = obj.copy
	collectgarbage("setpause", 50)
	collectgarbage("setstepmul", 1000)
	everyCollection(holdTakenMesh)
end

local presses = 0
local waiting = false
function perframe()
	local garbage = {}
	for k = 1, 200 do garbage[k] = {k} end
	if waiting then
		local keys = fileBytes(presses == 1 and "keysfirst.log" or ("keys" .. presses .. ".log")) or ""
		if keys:find("FAILED") then finish("type-keys failed:\n" .. keys) end
		if not (keys:find("DONE") and obj.last == nil) then return end
		waiting = false
		-- What the finalizers left is used: the hair grows anew, the instance draws.
		hair.number = 4 + presses
		copy:link("a1")
		return
	end
	if presses == 3 then
		expectEqual("finalizers run while the reload took the meshes away", midway, 0)
		expect(collections > 0, "no finalizer ran")
		hair:setObject("a2")
		finish()
	else
		level.add("last", "mesh")
		presses = presses + 1
		os.execute("./type-keys", presses == 1 and "first" or tostring(presses))
		waiting = true
	end
end
