-- Keys typed into the console faster than the frames come: a helper types,
-- at xdotool's own pace, into the window while each frame takes 200 ms, so
-- many keys arrive between two frames. Every character reaches the prompt in
-- order, a quick ctrl-p pauses (and a second one resumes) rather than typing
-- "p", and the lines typed run. A message of 100,000 characters stays on the
-- console meanwhile. The check script reads the typed lines and their output
-- in the script log.

engine.title = "console typing case"
dofile("verdict.lua")
engine.limitFps = 5

function main()
	print(string.rep("x", 100000))
	os.execute("./type-keys", "")
end

function perframe()
	if typingDone then
		expect(typedText == "coroutine.yield", "typedText is " .. tostring(typedText))
		finish()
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
