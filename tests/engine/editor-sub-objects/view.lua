-- The view of the walkthrough and what it reads of the cubes.
dofile("shot.lua")
dofile("cubeview.lua")

-- changed(a, b, at): "changed" when the pixel at overlay "X Y" differs
-- between the two saved frames, else "same".
function changed(a, b, at)
	local x, y = at:match("(%-?%d+) (%-?%d+)")
	local first, second = readShot(a), readShot(b)
	if not first or not second then return "no shot" end
	local r1, g1, b1 = first.pixel(tonumber(x), -tonumber(y))
	local r2, g2, b2 = second.pixel(tonumber(x), -tonumber(y))
	if r1 == r2 and g1 == g2 and b1 == b2 then return "same" end
	return "changed"
end
