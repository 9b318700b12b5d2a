-- An error raised two calls below perframe(): the frame goes on, and the script log
-- holds the traceback through both functions (see check).

local frames = 0

function main() end

function inner()
	error("inner failed")
end

function outer()
	inner()
end

function perframe()
	frames = frames + 1
	if frames == 2 then
		outer()
	end
	if frames == 4 then
		local verdict = io.open("verdict.txt", "w")
		verdict:write("ok\n")
		verdict:close()
		os.exit()
	end
end
