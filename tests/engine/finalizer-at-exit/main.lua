-- A finalizer that writes to the console (print, track, a bound field given a
-- value of the wrong type) runs when os.exit() ends the process: the Lua state
-- closes while the console and the logs still exist. The check script finds
-- its lines in the script log.

KEEP = newproxy(true)
getmetatable(KEEP).__gc = function()
	print("bye")
	track("byeTracked")
	engine.limitFps = {}
end

function main() end

function perframe()
	local verdict = io.open("verdict.txt", "w")
	verdict:write("ok\n")
	verdict:close()
	os.exit()
end
