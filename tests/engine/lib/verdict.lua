-- The verdict of an engine run, which run-case copies beside every case's main.lua:
-- dofile("verdict.lua") gives the case problems, expect, expectEqual, fileBytes, keysOf, runCases and
-- finish.

-- What the run found wrong, one line each.
problems = {}

-- Notes the problem unless the condition holds.
function expect(holds, what)
	if not holds then problems[#problems + 1] = what end
end

-- Notes a problem, saying what got and wanted were, unless they are equal.
function expectEqual(what, got, wanted)
	if got ~= wanted then problems[#problems + 1] = what .. ": " .. tostring(got) .. " instead of " .. tostring(wanted) end
end

-- The whole file's bytes, or nil when it cannot be opened.
function fileBytes(name)
	local file = io.open(name, "rb")
	if not file then return nil end
	local data = file:read("*a")
	file:close()
	return data
end

-- The keys of a table (obj, mat ...), sorted and joined by commas: what expectEqual compares.
function keysOf(t)
	local found = {}
	for name in pairs(t) do found[#found + 1] = name end
	table.sort(found)
	return table.concat(found, ",")
end

-- Ends the run: "verdict.txt" says "ok", or "failed" and every problem, one a line. A problem
-- given is noted first.
function finish(problem)
	if problem then problems[#problems + 1] = problem end
	local verdict = io.open("verdict.txt", "w")
	verdict:write(#problems == 0 and "ok\n" or ("failed\n" .. table.concat(problems, "\n") .. "\n"))
	verdict:close()
	os.exit()
end

-- Runs each case of a table of {what, function} pairs; a case that raises an error is noted as
-- a problem under its name.
function runCases(cases)
	for _, case in ipairs(cases) do
		local ok, err = pcall(case[2])
		if not ok then expect(false, case[1] .. ": " .. tostring(err)) end
	end
end
