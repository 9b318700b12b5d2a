-- Sizes at the edges of what a number holds, given to what a frame draws: each
-- case sets them in main(), and the frames that draw them come and go as any
-- frame does (UndefinedBehaviorSanitizer and AddressSanitizer watch the run).

dofile("verdict.lua")

local cases = {
	{"a text panel's scissor box wider and higher than an int", function()
		level.add("caption", "textpanel")
		obj.caption:text("hello")
		obj.caption:scissor(13, 7, 1e10, 1e10)
	end},
	{"a sphere and a disk of a billion steps", function()
		level.add("globe", "sphere")
		obj.globe.detail.u, obj.globe.detail.v = 1e9, 1e9
		level.add("plate", "disk")
		obj.plate.detail.u = 2 ^ 31
	end},
}

function main()
	runCases(cases)
end

function perframe()
	if engine.frame == 4 then finish() end
end
