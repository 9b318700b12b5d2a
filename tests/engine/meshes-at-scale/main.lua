-- 10,000 meshes added in one frame (the last with a triangle) and deleted in the next; the
-- frame after runs, and what the meshes took of the Lua heap is given back.

dofile("verdict.lua")

local count = 10000
local frame = 0
local names = {}
local heapBefore

local function corner(x, y)
	return {pos = {x = x, y = y, z = -5}, normal = {x = 0, y = 0, z = 1}, uv = {x = x, y = y}}
end

local function heap()
	collectgarbage("collect")
	return collectgarbage("count")
end

function main()
	physics.gravity = 0
	for i = 1, count do names[i] = "mesh" .. i end
	-- A Lua table keeps the room it once needed: obj is given room for the names before the
	-- heap is measured, so that the measure shows what the meshes themselves leave behind.
	for i = 1, count do obj[names[i]] = true end
	for i = 1, count do obj[names[i]] = nil end
	heapBefore = heap()
end

function perframe()
	frame = frame + 1
	if frame == 1 then
		for i = 1, count do level.add(names[i], "mesh") end
		local last = obj[names[count]]
		last:addPolygon({corner(0, 0), corner(1, 0), corner(0, 1)})
		local listed = 0
		for name in pairs(obj) do listed = listed + 1 end
		expectEqual("entries in obj", listed, count)
		last.pos.x = 3
		expectEqual("a bound field of the last mesh", last.pos.x, 3)
		expectEqual("its vertices", last:getVertexCount(), 3)
	elseif frame == 2 then
		local held = obj[names[1]]
		for i = 1, count do level.delete(names[i]) end
		expectEqual("obj after the deletes", next(obj), nil)
		expectEqual("a held table's bound field", held.visible, nil)
	elseif frame == 3 then
		local heapAfter = heap()
		expect(heapAfter <= heapBefore * 1.05,
			string.format("the Lua heap went from %.0f KB to %.0f KB", heapBefore, heapAfter))
		finish()
	end
end
