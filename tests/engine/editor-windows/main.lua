-- A level file levels/castle.kxl with a mesh "wall" and a lamp, loaded into the
-- current level, and the editor shown over it from the next frame: the drive
-- works the editor's windows as a user would (see drive and check).

local function corner(u, v)
	return {pos = {x = u * 10, y = v * 10, z = 0}, normal = {x = 0, y = 0, z = 1}, uv = {x = u, y = v}}
end

function main()
	level.add("wall", "mesh")
	obj.wall:addPolygon({corner(0, 0), corner(1, 0), corner(1, 1)})
	obj.wall:addPolygon({corner(0, 0), corner(1, 1), corner(0, 1)})
	level.add("lamp", "pointlight")
	obj.lamp.pos.x, obj.lamp.pos.y, obj.lamp.pos.z = 5, 5, 20
	level.save("levels/castle.kxl", true)
	level.name = "builder"
	levelManager.new()
	level.load("levels/castle.kxl")
	levelManager.delete("builder")
	editor.visible = true
end
