-- Scripts that a level load calls (loadProgress while the file is read, the
-- create functions after) try to remove what the load works on. While the
-- file is read nothing of the level can be removed or saved; the level itself cannot
-- be deleted until its load has ended; a create function may delete meshes.

dofile("verdict.lua")
dofile("bmp.lua")

local onProgress, onCreate = nil, nil
function loadProgress()
	if onProgress then onProgress() end
end
function made(event)
	if onCreate then onCreate() end
end

-- Removes everything of the current level a script can remove.
local function removeAll()
	for name in pairs(obj) do level.delete(name) end
	for name in pairs(mat) do material.delete(name) end
	for name in pairs(image) do texture.delete(name) end
	lightmap.delete("")
end

function main()
	engine.loadProgressive = true
	-- A level of textured, lightmapped meshes of their own materials.
	writeBmp("lightmap.bmp", 8, 8, 255, 255, 0)
	for i = 1, 8 do
		writeBmp("t" .. i .. ".bmp", 8, 8, 30 * i, 0, 0)
		material.add("m" .. i)
		mat["m" .. i]:addTexture("diffuse", "t" .. i .. ".bmp")
		level.add("o" .. i, "mesh")
		obj["o" .. i]:addPolygon({{pos = {x = 0, y = 0, z = 0}}, {pos = {x = 1, y = 0, z = 0}}, {pos = {x = 0, y = 1, z = 0}}})
		obj["o" .. i]:material("m" .. i)
		obj["o" .. i]:lightmap("lightmap.bmp")
	end
	level.save("built.kxl", false)

	local heard = 0
	level.name = "built"
	for _, file in ipairs({"built.kxl", "made.kxl"}) do
		levelManager.new()
		level.name = "from_" .. file:sub(1, 4)
		onProgress = function()
			heard = heard + 1
			removeAll()
			-- The first call comes while the file is still read: the sections are longer than five steps.
			if heard == 1 then level.save("during.kxl", false) end
		end
		level.load(file)
		onProgress = nil
		expect(heard > 0, "no progress heard while " .. file .. " loaded")
		expect(fileBytes("during.kxl") == nil, "the level was saved while " .. file .. " was read into it")
		removeAll()
		expect(next(obj) == nil and next(mat) == nil, "the level of " .. file .. " cannot be emptied after its load")
	end

	-- A load started from another's progress: the other's fractions go on
	-- from where they were, up to 1.
	local fractions, inner = {}, false
	loadProgress = function(fraction)
		if inner then return end
		fractions[#fractions + 1] = fraction
		if #fractions == 1 then
			inner = true
			level.load("made.kxl")
			inner = false
		end
	end
	level.load("built.kxl")
	loadProgress = function() if onProgress then onProgress() end end
	local highest = math.max(unpack(fractions))
	expect(highest <= 1, "a load's progress reached " .. highest .. " after another load within it")
	expectEqual("the last fraction", fractions[#fractions], highest)

	-- A create function puts the loading level aside and deletes it: the load
	-- goes on into it, and it stays.
	level.name = "loading"
	onCreate = function()
		onCreate = nil
		levelManager.new()
		level.name = "other"
		levelManager.delete("loading")
	end
	level.load("made.kxl")
	local names = levelManager.list()
	expectEqual("levels after the load", names[#names - 1] .. " " .. names[#names], "loading other")
	expect(objloading and objloading.m30, "the put-aside level lost its meshes")
	levelManager.delete("loading")
	names = levelManager.list()
	expectEqual("levels after deleting it", names[#names], "other")

	-- Create functions may delete meshes: the first deletes the second, whose
	-- function is then not called.
	local calls = 0
	onCreate = function()
		calls = calls + 1
		if obj.m2 then level.delete("m2") end
	end
	level.load("made.kxl")
	onCreate = nil
	expectEqual("create calls", calls, 29)
	expect(obj.m1 and not obj.m2 and obj.m30, "the create functions did not delete m2 alone")
	finish()
end
