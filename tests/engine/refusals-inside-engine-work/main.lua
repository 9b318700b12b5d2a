-- Every Lua function that removes, renames, loads, saves or switches levels, or makes an entry of
-- image anew, called by a script that the engine runs in the middle of its own work: a metamethod on
-- obj while the engine adds a mesh, renames one or loads a level file, and a finalizer that runs
-- there (a collection the metamethod asks for). Each call is refused with a console line, or changes
-- nothing. A finalizer that the collector runs of itself never runs inside an add or a rename.
-- Every function the engine publishes is listed below, as one that changes the levels (and so is
-- called here) or as one that leaves them alone: a function new to the engine fails the run until it
-- is listed, and one that changes the levels must ask refusedDuringEngineWork (AddressSanitizer
-- watches the run).

-- The globals there before the case's own (the engine's, but those it makes after main.lua's top
-- level has run).
local before = {}
for name in pairs(_G) do before[name] = true end

dofile("verdict.lua")
dofile("finalizer.lua")
dofile("bmp.lua")
dofile("lua-api.lua")

local normal = {x = 0, y = 0, z = 1}
local function mesh(name)
	level.add(name, "mesh")
	obj[name]:addPolygon({{pos = {x = -1, y = -1, z = -5}, normal = normal}, {pos = {x = 1, y = -1, z = -5}, normal = normal},
		{pos = {x = 0, y = 1, z = -5}, normal = normal}})
end

-- The functions that leave the levels alone: a script may call them in the middle of the engine's work.
local leavesLevelsAlone = {}
for path in ([[
<sound>:directional <sound>:fade <sound>:length <sound>:loop <sound>:offset <sound>:pause <sound>:pitch
<sound>:play <sound>:pos <sound>:range <sound>:rewind <sound>:state <sound>:stop <sound>:volume
animation.blend animation.blendAll animation.endFrame animation.fps animation.fpsAll animation.frame
animation.frameAll animation.loop animation.loopAll animation.pause animation.pauseAll animation.play
animation.playAll animation.rewind animation.rewindAll animation.startFrame animation.state audio.listActive
audio.load cGetFunc cSetFunc dofile editor.add editor.deselectAll editor.select engine.disableSync
engine.enableSync engine.leakDump engine.pause engine.reloadScript engine.resume engine.saveFramebuffer
engine.sync engine.syncFrom engine.syncTo engine.window.apply explode fileSerialize gl.begin gl.end gl.vertex
hardware.validateScreenMode image.<image>:getValue image.<image>:save image.<image>:setValue
imageTools.thumbnail io.output io_output_hack level.add level.copy level.mask levelManager.hide
levelManager.list levelManager.swap lightmap.render mat.<material>:deleteTexture mat.<material>:shader
material.add math.add math.cosDegrees math.cross math.dot math.invert math.magnitude math.multiply
math.normalize math.round math.sinDegrees math.square math.subtract math.tanDegrees md5 md5File
midi.registerCallback mouse.load next obj.<curve>:getPos obj.<hair>:setObject obj.<mesh>:addPolygon
obj.<mesh>:deleteLightmap obj.<mesh>:getVertex obj.<mesh>:getVertexCount obj.<mesh>:lightmap
obj.<mesh>:material obj.<mesh>:setVertex obj.<panel>:disableMouseover obj.<panel>:enableMouseover
obj.<panel>:load obj.<panel>:loadMouseover obj.<panel>:scissor obj.<panel>:scissorOff obj.<particle2d>:load
obj.<particle>:load obj.<textpanel>:font obj.<textpanel>:scissor obj.<textpanel>:text obj.<thumbnails>:add
obj.<thumbnails>:clear obj.<thumbnails>:currentlyVisible obj.<thumbnails>:getVisibleSet
obj.<thumbnails>:isThumbVisible obj.<thumbnails>:restoreVisibleSet obj.<thumbnails>:rotate
obj.<thumbnails>:storeVisibleSet obj.<thumbnails>:thumbPos obj.<thumbnails>:thumbScale
obj.<videopanel>:autoplay obj.<videopanel>:fps obj.<videopanel>:frame obj.<videopanel>:load
obj.<videopanel>:shader obj.<videopanel>:shaderParameter os.error os.execute os.exit os.fileExists
os.folderContents os.folderExists os.mkdir os.time pairs pathhack physics.trace print rawnext returnSerialize
sceneGraph.globalPos sceneGraph.globalRot sceneGraph.globalScale serialize shader.reload swrite
text.defaultFont text.getDisplacement text.getSize text.getSizeSmart text.loadFont texture.loadLibrary track
trackEval water.build
]]):gmatch("%S+") do leavesLevelsAlone[path] = true end

-- The names of the loaded levels, as a set, and their count.
local function loadedLevels()
	local names, count = {}, 0
	for _, name in pairs(levelManager.list()) do
		names[name] = true
		count = count + 1
	end
	return names, count
end

-- The functions that change the levels, each with a call on this case's fixtures and, where a
-- script can see it, whether the call left them as they were.
local n = 0
local changesLevels = {
	["level.delete"] = {function() level.delete("victim") end, function() return obj.victim ~= nil end},
	["level.rename"] = {function() level.rename("victim", "renamedVictim") end,
		function() return obj.victim ~= nil and obj.renamedVictim == nil end},
	["level.load"] = {function() level.load("extra.kxl") end, function() return obj.extra == nil end},
	["level.save"] = {function() level.save("saved.kxl", false) end, function() return fileBytes("saved.kxl") == nil end},
	["levelManager.new"] = {function() levelManager.new() end, function() return select(2, loadedLevels()) == 2 end},
	["levelManager.show"] = {function() levelManager.show("other") end, function() return level.name == "work" end},
	["levelManager.delete"] = {function() levelManager.delete("other") end,
		function() return loadedLevels().other ~= nil end},
	["material.delete"] = {function() material.delete("victimMaterial") end, function() return mat.victimMaterial ~= nil end},
	["texture.delete"] = {function() texture.delete("victimImage") end, function() return image.victimImage ~= nil end},
	["texture.add"] = {function() texture.add("victimImage", 8, 8, 4) end,
		function() return image.victimImage ~= nil and image.victimImage.size.x == 4 end},
	["texture.load"] = {function() texture.load("pic.bmp", "victimImage") end,
		function() return image.victimImage ~= nil and image.victimImage.size.x == 4 end},
	["lightmap.delete"] = {function() lightmap.delete("lm") end},
	["editor.restore"] = {function() editor.restore(1) end},
	["obj.<instance>:link"] = {function() obj["loose" .. n]:link("victim") end, function() return obj["loose" .. n].pos == nil end},
	["mat.<material>:addTexture"] = {function() mat.victimMaterial:addTexture("bump", "bump.bmp") end,
		function() return image.bump == nil end},
	["obj.<hair>:loadWindMap"] = {function() obj.grass:loadWindMap("wind.bmp") end, function() return image.wind == nil end},
	["obj.<hair>:loadDensityMap"] = {function() obj.grass:loadDensityMap("density.bmp") end,
		function() return image.density == nil end},
	["imageTools.bmpAToTga"] = {function() imageTools.bmpAToTga(1, 1, 1, "grey.bmp", "tinted.tga") end,
		function() return fileBytes("tinted.tga") == nil and image.grey == nil end},
}

-- What the changes act on, made again where a call that was not refused took it away.
local function fixtures()
	if not obj.victim then mesh("victim") end
	if not mat.victimMaterial then material.add("victimMaterial") end
	if not image.victimImage or image.victimImage.size.x ~= 4 then texture.add("victimImage", 4, 4, 4) end
	if not obj.grass then level.add("grass", "hair") end
	obj.victim:lightmap("lm.bmp")
	n = n + 1
	level.add("loose" .. n, "instance")
end

-- The console lines that refuse a change in the middle of the engine's work (or, in a load's, while
-- the file is read into the level), so far.
local scriptLog = pathhack("~/.local/share/org.orrery.engine/logs/script.log")
local function refusals()
	local count = 0
	for line in (fileBytes(scriptLog) or ""):gmatch("[^\n]+") do
		if line:find("while the engine adds or removes an element or changes levels", 1, true) or
			line:find("while a level file is read into", 1, true) then
			count = count + 1
		end
	end
	return count
end

-- Puts a proxy in place of obj whose __newindex stores into the real table and then calls
-- during(key); returns a function that puts the real table back.
local function proxiedObj(during)
	local real = obj
	obj = setmetatable({}, {__index = real, __newindex = function(_, k, v)
		rawset(real, k, v)
		during(k)
	end})
	return function() obj = real end
end

-- The engine's work on the level, each publishing one entry of obj (its key) through the proxy.
local operations = {
	{"an add", "added", function(key) level.add(key, "mesh") end, function(key) level.delete(key) end},
	{"a rename", "renamed", function(key)
		mesh(key .. "_old")
		level.rename(key .. "_old", key)
	end, function(key) level.delete(key) end},
	{"a load", "loaded", function() level.load("loadme.kxl") end, function() level.delete("loaded") end},
}

-- How the script runs in the middle of the work: the metamethod itself, or a finalizer that a
-- collection the metamethod asks for runs there.
local ways = {
	{"a metamethod", function(call) call() end},
	{"a finalizer", function(call)
		local ran = false
		local p = newproxy(true)
		getmetatable(p).__gc = function()
			ran = true
			call()
		end
		p = nil
		collectgarbage("collect")
		expect(ran, "the finalizer did not run in the collection")
	end},
}

local function tryEach()
	for path, case in pairs(changesLevels) do
		for _, operation in ipairs(operations) do
			for _, way in ipairs(ways) do
				fixtures()
				-- A line of its own first: the console folds a line said again right after itself.
				print("occasion " .. n)
				local before = refusals()
				local key = operation[2] == "loaded" and "loaded" or operation[2] .. n
				local called = false
				local restore = proxiedObj(function(k)
					if k ~= key or called then return end
					called = true
					local ok, err = pcall(way[2], function()
						local ok2, err2 = pcall(case[1])
						if not ok2 then expect(false, path .. " raised " .. tostring(err2)) end
					end)
					if not ok then expect(false, path .. ": " .. tostring(err)) end
				end)
				local ok, err = pcall(operation[3], key)
				restore()
				local what = path .. " called from " .. way[1] .. " during " .. operation[1]
				if not ok then expect(false, what .. " raised " .. tostring(err)) end
				expect(called, "no script ran during " .. operation[1])
				local unchanged = case[2] and case[2]()
				expect(refusals() > before or unchanged, what .. " was neither refused nor without effect")
				if level.name ~= "work" then levelManager.show("work") end
				operation[4](key)
			end
		end
	end
end

-- A finalizer that the collector runs of itself (made to step often) while a script adds and
-- renames meshes runs only outside the engine's work.
local function finalizersWaitForTheWork()
	local inside, outside = 0, 0
	local working = false
	everyCollection(function()
		if working then inside = inside + 1 else outside = outside + 1 end
	end)
	collectgarbage("setpause", 50)
	collectgarbage("setstepmul", 1000)
	for i = 1, 300 do
		local name = "churn" .. i
		local garbage = {}
		for k = 1, 20 do garbage[k] = {k} end
		working = true
		level.add(name, "mesh")
		working = false
		local renamed = name .. "_renamed"
		working = true
		level.rename(name, renamed)
		working = false
		level.delete(renamed)
	end
	collectgarbage("setpause", 200)
	collectgarbage("setstepmul", 200)
	expectEqual("finalizers run inside an add or a rename", inside, 0)
	expect(outside > 0, "no finalizer ran")
end

-- The case's own globals.
local own = {}

function main()
	-- Listed in a level of its own: the tables other levels set aside would be listed too.
	level.name = "listing"
	runCases({
		{"the functions the engine publishes are listed", function()
			local published = {}
			for _, path in ipairs(publishedFunctions("listed_", own)) do
				published[path] = true
				expect(changesLevels[path] or leavesLevelsAlone[path], path ..
					" is new: list it in this case as a function that changes the levels (it must then ask " ..
					"refusedDuringEngineWork) or as one that leaves them alone")
			end
			for path in pairs(changesLevels) do expect(published[path], path .. " is listed but not published") end
			for path in pairs(leavesLevelsAlone) do expect(published[path], path .. " is listed but not published") end
		end},
	})
	for _, name in ipairs({"pic", "bump", "wind", "density", "grey", "lm"}) do writeBmp(name .. ".bmp", 16, 16, 200, 100, 50) end
	-- The level files a load reads: one mesh each.
	levelManager.new()
	level.name = "files"
	levelManager.delete("listing")
	mesh("loaded")
	level.save("loadme.kxl", false)
	level.delete("loaded")
	mesh("extra")
	level.save("extra.kxl", false)
	levelManager.new()
	level.name = "other"
	levelManager.new()
	level.name = "work"
	levelManager.delete("files")

	runCases({
		{"the changes refused in the middle of the engine's work", tryEach},
		{"finalizers wait for the engine's work", finalizersWaitForTheWork},
	})
	finish()
end

for name in pairs(_G) do
	if not before[name] then own[name] = true end
end
