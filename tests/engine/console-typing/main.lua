-- Keys typed into the console faster than the frames come: a helper types,
-- at xdotool's own pace, into the window while each frame takes 200 ms, so
-- many keys arrive between two frames. Every character reaches the prompt in
-- order, a quick ctrl-p pauses (and a second one resumes) rather than typing
-- "p", and the lines typed run. A message of 100,000 characters stays on the
-- console meanwhile. The check script reads the typed lines and their output
-- in the script log.

engine.title = "console typing case"
engine.limitFps = 5

function main()
	print(string.rep("x", 100000))
	os.execute("./type-keys", "")
end

local function finish(text)
	local verdict = io.open("verdict.txt", "w")
	verdict:write(text .. "\n")
	verdict:close()
	os.exit()
end

function perframe()
	if typingDone then
		if typedText ~= "coroutine.yield" then finish("typedText is " .. tostring(typedText)) end
		finish("ok")
	end
	-- The helper's log says when it has typed everything, or gave up.
	local file = io.open("typing.log", "r")
	local log = file and file:read("*a") or ""
	if file then file:close() end
	if log:find("FAILED") then finish("the typing helper failed:\n" .. log) end
	if log:find("DONE") then
		framesSinceTyped = (framesSinceTyped or 0) + 1
		-- Every key is with the window by now; a few frames take them all.
		if framesSinceTyped > 10 then finish("typed keys were lost (see the script log)") end
	end
end
