-- The how-to recipes of docs/lua-api.md, which a case's prepare copies beside its main.lua as
-- lua-api.md: dofile("recipe.lua") (after verdict.lua) gives runRecipe and scriptErrors.

-- Runs the Lua block under the heading "### <title>", as the game's main.lua would be run. The
-- recipe's main and perframe are then the globals a case wraps.
function runRecipe(title)
	local text = fileBytes("lua-api.md") or ""
	local heading = text:find("\n### " .. title .. "\n", 1, true)
	local code = heading and text:match("```lua\n(.-\n)```", heading)
	if not code then finish("lua-api.md has no recipe \"" .. title .. "\"") end
	local chunk, problem = loadstring(code, "=recipe")
	if not chunk then finish(problem) end
	chunk()
end

-- The lines of script.log that report an error: every console line goes there.
function scriptErrors()
	local log = fileBytes(pathhack("~/.local/share/org.orrery.engine/logs/script.log")) or ""
	local errors = {}
	for line in log:gmatch("[^\n]+") do
		if line:lower():find("error", 1, true) then errors[#errors + 1] = line end
	end
	return table.concat(errors, "\n")
end
