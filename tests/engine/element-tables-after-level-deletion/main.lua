-- Tables a script holds of a level's elements, one of every kind with every field a script can bind
-- (the instance linked, its overrides bound), once the level is deleted: each road makes the
-- elements in a level of its own and takes that level away; every field the tables still show
-- reads nil, and a write changes nothing (AddressSanitizer watches the run).

dofile("verdict.lua")
dofile("everykind.lua")

-- Each makes the elements, keeps their tables and the fields they show, and deletes their level.
local roads = {
	{"a named level", function()
		level.name = "doomed"
		local held = makeEveryKind()
		local fields = snapshot(held)
		levelManager.new()
		level.name = "after"
		levelManager.delete("doomed")
		return held, fields
	end},
	{"a level named \"\", whose tables stay obj and mat for the level made after it", function()
		levelManager.new()
		local held = makeEveryKind()
		local fields = snapshot(held)
		levelManager.new()
		level.name = "afterEmpty"
		levelManager.delete("")
		expect(obj.instance == held.instance, "obj no longer shows the deleted level's instance")
		return held, fields
	end},
}

function main()
	for _, road in ipairs(roads) do
		local made, held, fields = pcall(road[2])
		if not made then
			expect(false, road[1] .. ": " .. tostring(held))
		else
			expect(fields.instance["pos.x"] ~= nil and fields.instance.scaleOverride ~= nil,
				road[1] .. ": the instance's overrides were not bound")
			expectEqual(road[1] .. ": fields still answering", stillAnswering(held, fields), "")
		end
	end
	finish()
end
