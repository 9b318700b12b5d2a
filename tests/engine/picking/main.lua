-- Picking in a 1024 x 768 window: a loaded level's triangle (corners (0, 0),
-- (3, 0) and (0, 3) at z = 0, seen from z = 6 with the eye's offset of 0.5,
-- so drawn from pixel (544, 384) to (736, 192)) has the script name "door",
-- which the load calls with "create". A real click beside it (300, 350) calls
-- nothing; a click on it (600, 300) calls door("mouseLDown") once (its print
-- is checked in the script log, see check).

engine.title = "picking case"
engine.window.size.x = 1024
engine.window.size.y = 768
dofile("verdict.lua")
dofile("shot.lua")

calls = {}

function door(e)
	print(e)
	if e ~= "create" then calls[#calls + 1] = e .. " at " .. mouse.pos.x .. ", " .. mouse.pos.y end
end

function main()
	plainView(6)
	-- The mouse would turn the camera, and its button walk it.
	camera.freeze = true
	level.load("door.kxl")
	obj.door.scale.x, obj.door.scale.y = 3, 3
	engine.picker.on = true
	engine.picker.draw = "nonstatic"
end

local released = 0

function perframe()
	engine.picker.pos.x = mouse.pos.x
	engine.picker.pos.y = mouse.pos.y
	if engine.frame == 3 then os.execute("./click", "") end
	local log = fileBytes("click.log") or ""
	if log:find("FAILED") then finish("the click helper failed:\n" .. log) end
	if mouse.lUp then
		released = released + 1
		if released == 1 then
			expectEqual("calls after the click beside the triangle", #calls, 0)
			expectEqual("where the first click was", mouse.pos.x .. ", " .. mouse.pos.y, "300, -350")
			io.open("beside-seen", "w"):close()
		end
	end
	-- The picking of a frame runs after its perframe: finish a frame after the second release.
	if released == 2 and log:find("DONE") then
		if finishing then
			expectEqual("calls", table.concat(calls, "; "), "mouseLDown at 600, -300")
			finish()
		end
		finishing = true
	end
end
