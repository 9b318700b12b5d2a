-- A game's __newindex on a table the engine publishes an entry into (a proxy in place of the
-- global table, or a hook on an entry's own metatable) runs in the middle of the publication and
-- tries to take away what is being published, or to publish it again. The engine refuses the
-- removal and goes on (AddressSanitizer watches the run).

dofile("verdict.lua")
dofile("bmp.lua")
writeBmp("pic.bmp", 16, 16, 200, 100, 50)

local function corner(x, y) return {pos = {x = x, y = y, z = -5}, normal = {x = 0, y = 0, z = 1}} end

-- Makes a new level current and deletes the one that was, when the engine lets it.
local function replaceLevel()
	local before = level.name
	levelManager.new()
	if level.name ~= "" then return end
	level.name = before .. "+"
	levelManager.delete(before)
end

-- Puts a proxy in place of the global table name, whose __newindex stores into the real table
-- and then calls during(key); returns a function that puts the real table back.
local function proxied(name, during)
	local real = _G[name]
	_G[name] = setmetatable({}, {__index = real, __newindex = function(_, k, v)
		rawset(real, k, v)
		during(k)
	end})
	return function() _G[name] = real end
end

function main()
	runCases({
		{"an image taken away while its entry is published", function()
			texture.add("x", 4, 4, 4)
			local restore = proxied("image", function(k) if k == "x" then texture.delete("x") end end)
			texture.add("x", 8, 2, 4)
			restore()
			expect(image.x ~= nil, "the image has no entry")
			expectEqual("the image's width", image.x and image.x.size.x, 8)
		end},
		{"an image published again while its entry is published", function()
			texture.add("y", 4, 4, 4)
			local again = 0
			local restore = proxied("image", function(k)
				if k == "y" and again == 0 then
					again = 1
					texture.add("y", 2, 2, 3)
				end
			end)
			texture.add("y", 4, 4, 4)
			restore()
			expect(image.y ~= nil, "the image has no entry")
			expectEqual("its name", image.y and image.y.name, "y")
		end},
		{"a material taken away while its bump map is read", function()
			material.add("bare")
			local restore = proxied("image", function() material.delete("bare") end)
			mat.bare:addTexture("bump", "pic.bmp")
			restore()
			expect(mat.bare ~= nil, "the material went while its bump map was read")
		end},
		{"a level taken away while a hair's wind map is read", function()
			level.name = "grass"
			level.add("h", "hair")
			local restore = proxied("image", replaceLevel)
			obj.h:loadWindMap("pic.bmp")
			restore()
			expectEqual("the current level", level.name, "grass")
		end},
		{"a texture and its level taken away while the level is saved", function()
			level.name = "kept"
			material.add("painted")
			level.add("wall", "mesh")
			obj.wall:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
			obj.wall:material("painted")
			mat.painted:addTexture("diffuse", "pic.bmp")
			local restore = proxied("image", function(k)
				texture.delete(k)
				replaceLevel()
			end)
			level.save("kept.kxl", false)
			restore()
			expectEqual("the current level", level.name, "kept")
			expect(fileBytes("kept.kxl") ~= nil, "the level was not saved")
		end},
		{"textures and a lightmap added while the level is saved", function()
			material.add("tinted")
			level.add("tiles", "mesh")
			obj.tiles:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
			obj.tiles:material("tinted")
			mat.tinted:addTexture("diffuse", "pic.bmp")
			local added = 0
			local restore = proxied("image", function()
				if added > 0 then return end
				added = 1
				for _ = 1, 8 do mat.tinted:addTexture("layer1", "pic.bmp") end
				obj.tiles:lightmap("pic.bmp")
			end)
			level.save("grown.kxl", false)
			restore()
			expectEqual("the textures added", added, 1)
			expect(fileBytes("grown.kxl") ~= nil, "the level was not saved")
		end},
		{"textures and a lightmap added while a level file's images are read", function()
			-- kept.kxl holds its pictures: each is registered for scripts as it is read.
			local added = 0
			local restore = proxied("image", function()
				added = added + 1
				if added > 3 then return end
				for _ = 1, 8 do mat.tinted:addTexture("layer1", "pic.bmp") end
				obj.tiles:lightmap("pic.bmp")
			end)
			level.load("kept.kxl")
			restore()
			expect(added > 0, "no image of the level file was registered")
			expect(obj.wall0 ~= nil, "the level file's mesh was not loaded")
		end},
		{"a material taken away while a level file publishes its entry", function()
			level.name = "made"
			material.add("first")
			material.add("stone")
			level.add("m", "mesh")
			obj.m:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
			obj.m:material("first")
			level.save("two.kxl", false)
			levelManager.new()
			level.name = "loaded"
			levelManager.delete("made")
			-- The load publishes every material of the file at its end, stone too, which no mesh uses.
			local published = false
			local restore = proxied("mat", function(k)
				if k == "stone" then
					published = true
					level.delete("m")
					material.delete("stone")
				end
			end)
			level.load("two.kxl")
			restore()
			expect(published, "the load did not publish the material")
			expect(mat.stone ~= nil, "the material has no entry")
			expectEqual("its name", mat.stone and mat.stone.name, "stone")
			expectEqual("the mesh's material", obj.m and obj.m:material(), "first")
		end},
		{"a mesh taken away while it is published under its new name", function()
			level.add("old", "mesh")
			obj.old:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
			local restore = proxied("obj", function(k) if k == "new" then level.delete("new") end end)
			level.rename("old", "new")
			restore()
			expectEqual("the renamed mesh's vertices", obj.new and obj.new:getVertexCount(), 3)
		end},
		{"an instance taken away while its link publishes its fields", function()
			level.add("n", "mesh")
			obj.n:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
			level.add("copy", "instance")
			local entry = obj.copy
			local meta = getmetatable(entry)
			local glue = meta.__newindex
			meta.__newindex = function(t, k, v)
				glue(t, k, v)
				level.delete("copy")
				level.delete("n")
			end
			entry:link("n")
			meta.__newindex = glue
			expect(obj.copy ~= nil and obj.n ~= nil, "the instance or its mesh went during the link")
			expectEqual("the instance's own position", obj.copy and obj.copy.pos and obj.copy.pos.x, 0)
		end},
	})
end

function perframe()
	if engine.frame == 3 then
		finish()
	end
end
