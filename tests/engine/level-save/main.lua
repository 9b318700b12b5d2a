-- level.save from a script: an empty level is the 292-byte header alone; a
-- level with a 3-vertex mesh, a point light and a null saves one record of
-- each, which the check script reads with kxldump. A save that cannot write
-- its file (the folder "taken.kxl" is in the way) leaves the folder and
-- alerts; a call with one argument only writes a console line.

dofile("verdict.lua")

level.save("empty.kxl", true)

level.add("box", "mesh")
local function corner(x, y)
	return { pos = { x = x, y = y, z = 0 }, normal = { x = 0, y = 0, z = 1 }, uv = { x = x, y = y } }
end
obj.box:addPolygon({ [1] = corner(0, 0), [2] = corner(1, 0), [3] = corner(0, 1) })
level.add("sun", "pointlight")
level.add("abc", "null")
level.save("out.kxl", true)

level.save("taken.kxl", false)
level.save("out.kxl")

finish()
