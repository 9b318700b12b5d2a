-- Run by tools/make-lua-api: writes lua-api.md (and problems.txt when forms.lua names a
-- function nothing publishes), then ends the engine.
dofile("lua-api.lua")

function main()
	dofile("forms.lua")
	local text, problems = luaApi(luaApiForms)
	local out = io.open("lua-api.md", "w")
	out:write(text, "\n")
	out:close()
	if #problems > 0 then
		local list = io.open("problems.txt", "w")
		list:write(table.concat(problems, "\n"), "\n")
		list:close()
	end
	os.exit()
end
