-- A thumbnail grid from a script: its table's fields and their types, six
-- pictures laid out in a saved frame (five in the first row, the sixth a row
-- lower), picsPerRow after the first draw, what the methods give back, and
-- their misuse lines (checked in order in the script log by check).

engine.window.size.x = 1024
engine.window.size.y = 768
engine.widescreen.on = false
fog.color.r, fog.color.g, fog.color.b = 0, 0, 0
dofile("verdict.lua")
dofile("shot.lua")
dofile("bmp.lua")

local fields = {
	storeVisibleSet = "function", restoreVisibleSet = "function", clear = "function",
	currentlyVisible = "function", getVisibleSet = "function", isThumbVisible = "function", add = "function",
	thumbnailSize = "number", name = "string", visible = "boolean", picsPerRow = "number", mouseover = "boolean",
	mouseoverThumbnail = "string", thumbPos = "function", thumbScale = "function", rotate = "function",
	scale = "table", pos = "table", rot = "table",
}

local step = 0
local function mark()
	step = step + 1
	print("#" .. step)
end

function main()
	level.add("g", "thumbnails")
	local g = obj.g
	for name, kind in pairs(fields) do expectEqual("type of " .. name, type(g[name]), kind) end
	expectEqual("scale.x", g.scale.x, 500)
	expect(g.rot.x == nil and g.rot.z == 0, "rot publishes z alone")
	for n = 1, 6 do
		writeBmp("pics/" .. n .. ".bmp", 8, 8, n % 2 == 1 and 255 or 0, n % 2 == 0 and 255 or 0, 0)
		g:add("pics/" .. n .. ".bmp")
	end
	g.pos.x, g.pos.y = 100, -100

	mark() g.add()
	mark() g.add(5, "pics/1.bmp")
	mark() g:add(5)
	mark() g.clear()
	mark() g.currentlyVisible(1)
	mark() g.getVisibleSet()
	mark() g.storeVisibleSet(5)
	mark() g.restoreVisibleSet()
	mark() g:thumbPos()
	mark() g.thumbPos(5, "pics/1.bmp")
	mark() g:thumbScale(5)
	mark() g:isThumbVisible()
	mark() g.isThumbVisible(5, "pics/1.bmp")
	mark() g:rotate("pics/1.bmp")
	mark() g:rotate("pics/1.bmp", "x")
	mark() g:add("pics/none.bmp")
	-- A grid the level does not have, and a file the grid does not hold:
	-- nothing happens and nothing comes back.
	mark() expect(obj.g.getVisibleSet({ name = "ghost" }) == nil, "a ghost grid gave a set")
	expect(g:thumbPos("pics/none.bmp") == nil, "an unknown file has a position")
	mark()
	expectEqual("visible set before the first draw", #g:getVisibleSet(), 6)
end

function perframe()
	local g = obj.g
	if engine.frame == 3 then
		expectEqual("picsPerRow", g.picsPerRow, 4)
		local visible = g:currentlyVisible()
		expectEqual("files drawn", #visible, 6)
		expectEqual("first file drawn", visible[1], "pics/1.bmp")
		local pos, size = g:thumbPos("pics/6.bmp"), g:thumbScale("pics/6.bmp")
		expectEqual("sixth x", pos.x, 118)
		expectEqual("sixth y", pos.y, -184)
		expectEqual("width", size.x, 64)
		expectEqual("height", size.y, 48)
		expect(g:isThumbVisible("pics/6.bmp") == true, "the sixth was not drawn")
		engine.saveFramebuffer("grid.tga")
	end
	if engine.frame == 4 then
		local shot, problem = readShot("grid.tga")
		if not shot then finish(problem) return end
		-- The middle of each cell, and the gaps beside them.
		local function colour(x, y)
			local r, g, b = shot.pixel(x, y)
			if r > 200 and g < 50 and b < 50 then return "red" end
			if g > 200 and r < 50 and b < 50 then return "green" end
			if r < 30 and g < 30 and b < 30 then return "black" end
			return r .. "," .. g .. "," .. b
		end
		for n = 1, 5 do
			local x = 100 + 18 + 100 * (n - 1)
			expectEqual("thumbnail " .. n, colour(x + 32, 100 + 24), n % 2 == 1 and "red" or "green")
			expectEqual("left of thumbnail " .. n, colour(x - 4, 100 + 24), "black")
			expectEqual("below thumbnail " .. n, colour(x + 32, 100 + 52), "black")
		end
		expectEqual("thumbnail 6", colour(118 + 32, 184 + 24), "green")
		expectEqual("right of the sixth", colour(218 + 32, 184 + 24), "black")
		finish()
	end
end
