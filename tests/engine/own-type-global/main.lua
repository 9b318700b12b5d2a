-- A script with its own global type (a common helper of object-oriented Lua):
-- perframe() runs in every frame all the same.

dofile("verdict.lua")

function type(object) return "my type" end

local frames = 0

function main() end

function perframe()
	frames = frames + 1
	if frames == 5 then
		expect(engine.frame == 5, "perframe() ran 5 times by frame " .. engine.frame)
		finish()
	end
end
