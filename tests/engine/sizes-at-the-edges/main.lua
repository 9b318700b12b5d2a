-- Sizes at the edges of what a number holds, given to what a frame draws: each
-- case sets them in main() and the frames draw them; the engine runs on
-- (UndefinedBehaviorSanitizer and AddressSanitizer watch the run).

dofile("verdict.lua")

local cases = {
	{"a text panel's scissor box wider and higher than an int", function()
		level.add("caption", "textpanel")
		obj.caption:text("hello")
		obj.caption:scissor(13, 7, 1e10, 1e10)
	end},
}

function main()
	for _, case in ipairs(cases) do
		local ok, err = pcall(case[2])
		if not ok then expect(false, case[1] .. ": " .. tostring(err)) end
	end
end

function perframe()
	if engine.frame == 4 then finish() end
end
