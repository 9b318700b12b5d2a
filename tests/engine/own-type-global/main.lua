-- A script with its own global type (a common helper of object-oriented Lua):
-- perframe() runs in every frame all the same.

function type(object) return "my type" end

local frames = 0

function main() end

function perframe()
	frames = frames + 1
	if frames == 5 then
		local verdict = io.open("verdict.txt", "w")
		verdict:write(engine.frame == 5 and "ok\n" or ("perframe() ran 5 times by frame " .. engine.frame .. "\n"))
		verdict:close()
		os.exit()
	end
end
