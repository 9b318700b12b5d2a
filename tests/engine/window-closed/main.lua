-- Closing the window (the drive sends the window manager's close request) ends
-- the game as os.exit() does: the finalizers that run at the exit still have
-- the window and its GL context, so one that bakes a lightmap (a picture made
-- into a texture) and loads a level (whose loading screen is drawn) finishes
-- and leaves the verdict.

dofile("verdict.lua")

function main()
	level.add("floor", "mesh")
	local up = {x = 0, y = 1, z = 0}
	obj.floor:addPolygon({{pos = {x = 0, y = 0, z = 0}, normal = up}, {pos = {x = 0, y = 0, z = 1}, normal = up},
		{pos = {x = 1, y = 0, z = 0}, normal = up}})
	level.add("lamp", "pointlight")
	obj.lamp.pos.y = 2
	level.save("small.kxl", false)
end

function perframe() end

CLOSING = newproxy(true)
getmetatable(CLOSING).__gc = function()
	lightmap.render("floor", 16, 16)
	level.load("small.kxl")
	local verdict = io.open("verdict.txt", "w")
	verdict:write("ok\n")
	verdict:close()
end
