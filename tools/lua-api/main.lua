-- Run by tools/make-lua-api (and the engine test lua-api) in a folder that tools/lua-api/stage
-- filled: writes lua-api.md (and problems.txt when an entry has no description or a
-- description names nothing published), then ends the engine.
dofile("lua-api.lua")

function main()
	local text, problems = luaApi()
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
