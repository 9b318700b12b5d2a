-- A game whose start script loads a level and then shows the editor, which
-- the editor-views drives work as a person would: the views, a click on the
-- mesh and on a spotlight, the manipulator, the tripod and navigation. The
-- level's triangle (corners (0, 0), (3, 0) and (0, 3) at z = 0, seen from
-- z = 6 with the eye's offset of 0.5) shows from pixel (544, 384) to (736, 192).

engine.title = "editor views case"
engine.window.size.x = 1024
engine.window.size.y = 768
dofile("shot.lua")

function main()
	plainView(6)
	level.load("door.kxl")
	obj.door.scale.x, obj.door.scale.y = 3, 3
	level.add("spot", "spotlight")
	obj.spot.pos.x, obj.spot.pos.y, obj.spot.pos.z = -2, 2.5, 0
	obj.spot.rot.y = 90 -- aiming along -x
	obj.spot.color.r, obj.spot.color.g, obj.spot.color.b = 0, 0, 1
	-- The drive's helpers before the editor shows: its first Lua line then
	-- waits for a frame with the console shown (see drive.sh).
	dofile("drive.lua")
end

-- The first frame has drawn the drive's sync panel, which a click before it
-- would miss: the editor shows from here on (and this runs no more).
function perframe()
	editor.visible = true
	driveMark(1, "drive-ready")
end

-- The camera's position and its pitch and heading.
function where()
	return string.format("%g %g %g %g %g", camera.pos.x, camera.pos.y, camera.pos.z, camera.rot.x, camera.rot.y)
end

-- The camera's position and view direction (pitch x, heading y in degrees).
function pose()
	local x, y = math.rad(camera.rot.x), math.rad(camera.rot.y)
	return {
		pos = { camera.pos.x, camera.pos.y, camera.pos.z },
		dir = { -math.sin(y) * math.cos(x), math.sin(x), -math.cos(y) * math.cos(x) },
		heading = camera.rot.y,
	}
end

-- How the camera moved since the earlier pose: a turn is reported with the
-- point it then looks at from 10 back (the orbit's centre); a move keeps the
-- heading and is split into its parts along the earlier view direction and
-- across it.
function navigated(earlier)
	local now = pose()
	local function tenth(v) return math.abs(v) < 0.05 and "0.0" or string.format("%.1f", v) end
	if now.heading ~= earlier.heading then
		local centre = {}
		for i = 1, 3 do centre[i] = tenth(now.pos[i] + 10 * now.dir[i]) end
		return "turned about " .. table.concat(centre, " ")
	end
	local step, ahead, across = {}, 0, 0
	for i = 1, 3 do
		step[i] = now.pos[i] - earlier.pos[i]
		ahead = ahead + step[i] * earlier.dir[i]
	end
	for i = 1, 3 do across = across + (step[i] - ahead * earlier.dir[i]) ^ 2 end
	return "kept heading, moved " .. tenth(math.sqrt(across)) .. " sideways, " .. tenth(ahead) .. " ahead"
end

-- The triangle's scale, and how it changed since then: whether x grew, and
-- whether y and z grew by as much.
function scales()
	return { obj.door.scale.x, obj.door.scale.y, obj.door.scale.z }
end

function grown(earlier)
	local now = scales()
	local dx = now[1] - earlier[1]
	local together = math.abs(now[2] - earlier[2] - dx) < 1e-3 and math.abs(now[3] - earlier[3] - dx) < 1e-3
	return (dx > 0 and "x grew" or "x kept") .. ", y and z " .. (together and "with it" or "apart")
end

-- Saves the next frame as name .. ".tga".
function grab(name)
	engine.saveFramebuffer(name .. ".tga")
end

-- How many pixels of the saved frame in the square of half-size half around
-- (x, y) (pixels from the top) are of the kind: "red", "green", "blue".
function kindAround(path, kind, x, y, half)
	local shot, why = readShot(path)
	if not shot then return why end
	local tests = {
		red = function(r, g, b) return r > 170 and g < 90 and b < 90 end,
		green = function(r, g, b) return g > 170 and r < 90 and b < 90 end,
		blue = function(r, g, b) return b > 170 and r < 90 and g < 90 end,
	}
	local found = 0
	for py = y - half, y + half do
		for px = x - half, x + half do
			if tests[kind](shot.pixel(px, py)) then found = found + 1 end
		end
	end
	return found
end

-- "yes" when the square holds a pixel of the kind, else "no".
function shows(path, kind, x, y, half)
	local found = kindAround(path, kind, x, y, half)
	if type(found) ~= "number" then return found end
	return found > 0 and "yes" or "no"
end
