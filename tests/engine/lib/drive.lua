-- The Lua side of drive.sh: driveMark(n, file) writes n to the file
-- ("drive-mark" by default), and a small panel at overlay (400, -400), clear
-- of the editor's chrome, leaves the count of its clicks in "drive-sync": the
-- drive's way to wait for a frame while the console, and so typed Lua, is
-- hidden; a click that finds shotNext set saves that frame as the file it
-- names (drive.sh's shot). drive.sh runs this file at its first Lua line; a
-- game that shows the editor before any is typed runs it itself (see drive.sh).
function driveMark(n, file)
	local f = io.open(file or "drive-mark", "w")
	f:write(n)
	f:close()
end

-- A plain square: no picture to load, which a game's start could not find.
level.add("driveSync", "panel")
obj.driveSync.scale.x, obj.driveSync.scale.y = 32, 32
obj.driveSync.pos.x, obj.driveSync.pos.y = 400, -400
syncs = 0
obj.driveSync.onMouseLUp = function()
	syncs = syncs + 1
	if shotNext then
		engine.saveFramebuffer(shotNext)
		shotNext = nil
	end
	driveMark(syncs, "drive-sync")
end
