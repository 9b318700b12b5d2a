-- Describes what the running engine publishes to Lua, as the Markdown of docs/lua-api.md: the
-- how-to of how-to.md, then every global table, function and value the engine adds (and what it
-- adds to or changes in Lua's own tables), the entry a level element of each kind gets in obj,
-- a material's entry in mat, an image's entry in image, the sound audio.load returns and the
-- functions a game defines for the engine to call. Each entry carries the description written
-- beside its registration in the sources (the "//:" lines gathered into descriptions.txt).
-- dofile("lua-api.lua") defines luaApi(), which answers the text and a list of problems: an
-- entry without a description, a description that names nothing published, a malformed line; and
-- publishedFunctions(), the paths of every published function, which an engine test holds against
-- its lists of the functions that change the levels and those that leave them alone.

-- Lua 5.1's own globals that the engine leaves as Lua defines them.
local luaOwn = {
	_G = true, _VERSION = true, assert = true, collectgarbage = true, coroutine = true, debug = true,
	error = true, gcinfo = true, getfenv = true, getmetatable = true, io = true, ipairs = true, load = true,
	loadfile = true, loadstring = true, math = true, module = true, newproxy = true, package = true,
	os = true, pcall = true, rawequal = true, rawget = true, rawset = true, require = true, select = true,
	setfenv = true,
	setmetatable = true, string = true, table = true, tonumber = true, tostring = true, type = true,
	unpack = true, xpcall = true,
}
-- The entries of Lua's own tables that keep Lua's own meaning; any other entry is the engine's.
local luaOwnEntries = {
	math = "abs acos asin atan atan2 ceil cos cosh deg exp floor fmod frexp huge ldexp log log10 max min mod modf pi pow rad random randomseed sin sinh sqrt tan tanh",
	string = "byte char dump find format gfind gmatch gsub len lower match rep reverse sub upper",
	table = "concat foreach foreachi getn insert maxn remove setn sort",
	os = "clock",
	io = "close flush input lines open popen read stderr stdin stdout tmpfile type write",
}

-- The level element kinds level.add makes an obj entry for, and the name each is listed under.
local elementKinds = {
	"mesh", "pointlight", "spotlight", "null", "curve", "instance", "panel", "textpanel", "videopanel",
	"thumbnails", "line", "line2d", "circle", "sphere", "box", "disk", "point", "particle", "particle2d", "hair",
}

-- The globals the lister itself defines, and the tables listed in sections of their own.
local notListed = {main = true, luaApi = true, publishedFunctions = true, obj = true, mat = true, image = true}

-- Component names of the tables shown as one vector: every key one of a set, every value a number.
local vectorSets = {{"x", "y", "z", "w"}, {"r", "g", "b", "a"}, {"u", "v"}}

local function sortedKeys(t)
	local keys = {}
	for key in pairs(t) do
		if type(key) == "string" then keys[#keys + 1] = key end
	end
	table.sort(keys)
	return keys
end

-- A description as the opening sentence of a section.
local function sentence(text)
	return (text:gsub("^%l", string.upper))
end

local function fileText(name)
	local file = io.open(name, "rb")
	if not file then return nil end
	local text = file:read("*a")
	file:close()
	return text
end

------------------------------------------------------------------------------------------------
-- Descriptions

-- A key's "<a|b|c>" groups each give one key per choice (several groups multiply); a group
-- without "|" (such as "<mesh>") is part of the name. Right after "obj." the choices are element
-- kinds and keep their brackets: "obj.<null|curve>.pos" gives "obj.<null>.pos" and "obj.<curve>.pos".
local function expandChoices(key)
	local before, choices, after = key:match("^(.-)<([^<>]*|[^<>]*)>(.*)$")
	if not before then return {key} end
	local open, close = "", ""
	if before:match("^obj%.$") then open, close = "<", ">" end
	local keys = {}
	for choice in (choices .. "|"):gmatch("([^|]*)|") do
		for _, rest in ipairs(expandChoices(after)) do keys[#keys + 1] = before .. open .. choice .. close .. rest end
	end
	return keys
end

-- A key with "{name}" segments stands for a family: each such segment matches any one key.
local function familyPattern(key)
	if not key:find("{", 1, true) then return nil end
	local parts = {}
	for segment in (key .. "."):gmatch("([^.]*)%.") do
		if segment:match("^{[%w_]+}$") then
			parts[#parts + 1] = "[^.]+"
		else
			parts[#parts + 1] = (segment:gsub("[%^%$%(%)%%%.%[%]%*%+%-%?]", "%%%0"))
		end
	end
	return "^" .. table.concat(parts, "%.") .. "$"
end

-- Reads descriptions.txt: lines "file:line:text" whose text is "//: key: description" (a new
-- entry; a function's key carries its argument form in brackets) or "//:" followed by two or
-- more blanks (the entry goes on).
local function readDescriptions(problems)
	local descriptions = {exact = {}, families = {}, all = {}}
	local current
	local text = fileText("descriptions.txt") or ""
	for where, line in text:gmatch("([^:\n]+:%d+):([^\n]*)") do
		local body = line:match("^%s*//:(.*)$")
		if body then
			local key, rest = body:match("^ ([%w_%.<>|{}%[%]]+%b()): (.+)$")
			if not key then key, rest = body:match("^ ([%w_%.<>|{}%[%]]+%??): (.+)$") end
			if key then
				local name, form = key:match("^(.-)(%b())$")
				name = name or key
				-- "name?" is a field only some entries have: listed under its table when absent.
				local optional = name:sub(-1) == "?"
				if optional then name = name:sub(1, -2) end
				current = {text = rest, form = form and form:sub(2, -2), where = where, key = name, optional = optional}
				descriptions.all[#descriptions.all + 1] = current
				for _, each in ipairs(expandChoices(name)) do
					local pattern = familyPattern(each)
					if pattern then
						local _, depth = each:gsub("{", "")
						descriptions.families[#descriptions.families + 1] = {pattern = pattern, depth = depth, entry = current}
					elseif descriptions.exact[each] then
						problems[#problems + 1] = where .. ": " .. each .. " is described twice (also at " .. descriptions.exact[each].where .. ")"
					else
						descriptions.exact[each] = current
					end
				end
			elseif body:match("^  +%S") and current then
				current.text = current.text .. " " .. body:match("^%s*(.-)%s*$")
			else
				problems[#problems + 1] = where .. ": a description line that starts no entry (\"//: name: text\") and continues none"
				current = nil
			end
		end
	end
	return descriptions
end

-- The description of the entry at path: its own, or else that of the family with the fewest
-- "{name}" segments that matches it.
local function describedBy(descriptions, path)
	local entry = descriptions.exact[path]
	if entry then return entry end
	local best
	for _, family in ipairs(descriptions.families) do
		if path:match(family.pattern) and (not best or family.depth < best.depth) then best = family end
	end
	return best and best.entry
end

------------------------------------------------------------------------------------------------
-- Walking the published tables

-- The components of t when it is a vector (such as "x, y, z"), else nil.
local function vectorComponents(t)
	local keys = {}
	for key, value in pairs(t) do
		if type(key) ~= "string" or type(value) ~= "number" then return nil end
		keys[key] = true
	end
	for _, set in ipairs(vectorSets) do
		local present, count = {}, 0
		for _, name in ipairs(set) do
			if keys[name] then present[#present + 1] = name end
		end
		for _ in pairs(keys) do count = count + 1 end
		if count >= 2 and #present == count then return table.concat(present, ", ") end
	end
	return nil
end

-- The path of key in the table at path ("" for the globals).
local function join(path, key)
	return path == "" and key or path .. "." .. key
end

local function hasArrayPart(t)
	for key in pairs(t) do
		if type(key) == "number" then return true end
	end
	return false
end

-- The rows of one table: each entry with its kind and description, nested tables indented
-- beneath their row. Entries with one description in common (a family, or a key with choices)
-- share one row; a shared table row lists the first entry's fields. Functions show their whole
-- name with their argument form, with a colon for methods.
local function describe(state, t, path, depth, methods)
	local lines, descriptions, problems = state.lines, state.descriptions, state.problems
	local indent = string.rep("  ", depth)
	local function note(entryPath, entry)
		if entry then
			entry.used = true
			return entry
		end
		problems[#problems + 1] = "no description for " .. entryPath .. ": write a \"//: " .. entryPath ..
			": ...\" line beside where it is published"
		return {text = "(not described)"}
	end
	local function kindOf(value)
		if type(value) == "table" then
			local components = vectorComponents(value)
			if components then return "{" .. components .. "}", false end
			return "table", true
		end
		return type(value), false
	end

	if hasArrayPart(t) then
		local itemPath = path .. "[i]"
		local entry = note(itemPath, describedBy(descriptions, itemPath))
		local first = t[1]
		local kind, nested = kindOf(first)
		lines[#lines + 1] = indent .. "- `[i]` " .. kind .. ": " .. entry.text
		if nested then describe(state, first, itemPath, depth + 1) end
	end

	-- Rows in key order, entries of one description gathered into the row of the first.
	local rows, rowOf = {}, {}
	for _, key in ipairs(sortedKeys(t)) do
		local entryPath = join(path, key)
		local entry = describedBy(descriptions, entryPath)
		local row = entry and rowOf[entry]
		if row and type(t[key]) == type(t[row.keys[1]]) then
			row.keys[#row.keys + 1] = key
		else
			row = {keys = {key}, entry = note(entryPath, entry)}
			rows[#rows + 1] = row
			if entry then rowOf[entry] = row end
		end
	end
	for _, name in ipairs(sortedKeys(descriptions.exact)) do
		local each = descriptions.exact[name]
		local parent, key = name:match("^(.*)%.([^.]+)$")
		if each.optional and parent == path and t[key] == nil then
			rows[#rows + 1] = {keys = {key}, entry = each, absent = true}
		end
	end
	for _, row in ipairs(rows) do
		local key = row.keys[1]
		local value, entry = t[key], row.entry
		if row.absent then
			entry.used = true
			lines[#lines + 1] = indent .. "- `" .. key .. "` (on some only): " .. entry.text
		elseif type(value) == "function" then
			local names = {}
			for i, each in ipairs(row.keys) do
				names[i] = "`" .. (methods and path .. ":" .. each or join(path, each)) .. "(" .. (entry.form or "") .. ")`"
			end
			lines[#lines + 1] = indent .. "- " .. table.concat(names, ", ") .. ": " .. entry.text
			if not entry.form and entry.text ~= "(not described)" then
				problems[#problems + 1] = entry.where .. ": " .. join(path, key) .. " is a function: give its arguments, as in \"" ..
					join(path, key) .. "(a, b): ...\""
			end
		else
			local names = {}
			for i, each in ipairs(row.keys) do names[i] = "`" .. each .. "`" end
			local kind, nested = kindOf(value)
			if nested and state.seen[value] then
				lines[#lines + 1] = indent .. "- " .. table.concat(names, ", ") .. " table: the table `" .. state.seen[value] .. "` (above)"
			else
				lines[#lines + 1] = indent .. "- " .. table.concat(names, ", ") .. " " .. kind .. ": " .. entry.text
				if nested then
					state.seen[value] = join(path, key)
					describe(state, value, join(path, key), depth + 1)
				end
			end
		end
	end
end

-- Only the entries the engine added to (or changed in) one of Lua's own tables.
local function engineEntries(name, t)
	local own = {}
	for word in (luaOwnEntries[name] or ""):gmatch("%S+") do own[word] = true end
	local added = {}
	for key, value in pairs(t) do
		if type(key) ~= "string" or not own[key] then added[key] = value end
	end
	return added
end

-- A sound file of a few silent samples (mono, 16 bits, 22050 per second) for audio.load.
local function writeSilentWav(name)
	local function le(n, bytes)
		local out = {}
		for i = 1, bytes do
			out[i] = string.char(n % 256)
			n = math.floor(n / 256)
		end
		return table.concat(out)
	end
	local samples = string.rep("\0\0", 64)
	local file = io.open(name, "wb")
	file:write("RIFF", le(36 + #samples, 4), "WAVE", "fmt ", le(16, 4), le(1, 2), le(1, 2), le(22050, 4),
		le(44100, 4), le(2, 2), le(16, 2), "data", le(#samples, 4), samples)
	file:close()
end

function luaApi()
	local problems = {}
	local state = {lines = {}, problems = problems, seen = {}, descriptions = readDescriptions(problems)}
	local lines = state.lines
	local function add(...)
		for _, line in ipairs({...}) do lines[#lines + 1] = line end
	end

	local howTo = fileText("how-to.md")
	if howTo then add((howTo:gsub("\n+$", "")), "") end
	add("# Reference", "",
		"Every table, function and value the engine publishes to its scripts, listed from the running engine by",
		"`tools/make-lua-api` with the descriptions written beside each registration in `src/` (an engine test fails",
		"when this file is not current or an entry has no description). A field shows its type; a table of number",
		"components shows them, as `{x, y, z}`; a function shows its arguments. Fields are live: reading one reads the",
		"engine's value now, writing one changes it at once. A number field refuses any other value (a numeric string",
		"too) with a console line; a boolean field takes any value, false only for nil and false (so 0 is true); a",
		"string field ignores any other value without a word, and nil empties it. A field that holds a table is set",
		"through its components (camera.pos.x = 1): assigning a new table (physics.gravity = {x = 0, y = 0, z = 0})",
		"replaces the Lua table only, and the engine keeps its value. Functions report misuse on the console and answer",
		"nothing; they raise no Lua error, but for three kinds: the functions that take names or paths as strings (print,",
		"dofile, io.output, pathhack, track, trackEval, audio.load, mouse.load, shader.reload, level.load, level.copy,",
		"level.delete, level.rename, levelManager.hide, show and swap, and those of text) raise Lua's argument error",
		"for one that is missing or neither a string nor a number (a number is taken as its text); the functions",
		"written in Lua (math's additions but multiply, explode, swrite, fileSerialize, next) raise Lua's errors for",
		"arguments of the wrong kind; and an image panel's load, loadMouseover, scissor and scissorOff and a text",
		"panel's scissor, given a self without a name (such as {} or a string in place of the obj entry), raise a Lua",
		"error after their console line.",
		"Positions and sizes in the world are in world units, angles in degrees, colours and alphas from 0 to 1.", "")

	local globalFunctions, globalValues = {}, {}
	for _, name in ipairs(sortedKeys(_G)) do
		local value = _G[name]
		if not notListed[name] and not luaOwn[name] then
			if type(value) == "function" then
				globalFunctions[#globalFunctions + 1] = name
			elseif type(value) ~= "table" then
				globalValues[#globalValues + 1] = name
			end
		end
		if not notListed[name] and type(value) == "table" then
			local entries = value
			if luaOwn[name] then entries = luaOwnEntries[name] and engineEntries(name, value) or {} end
			if next(entries) ~= nil or not luaOwn[name] then
				local entry = describedBy(state.descriptions, name)
				if entry then entry.used = true end
				add("## " .. name, "")
				if entry then add(sentence(entry.text), "") end
				if not entry and not luaOwn[name] then problems[#problems + 1] = "no description for the table " .. name end
				describe(state, entries, name, 0)
				add("")
			end
		end
	end

	add("## Global functions and values", "")
	local globals = {}
	for _, name in ipairs(globalFunctions) do globals[name] = _G[name] end
	for _, name in ipairs(globalValues) do globals[name] = _G[name] end
	describe(state, globals, "", 0)
	add("")

	local entry
	add("## obj: the level's elements", "")
	entry = describedBy(state.descriptions, "obj")
	if entry then entry.used = true; add(sentence(entry.text), "") end
	for _, kind in ipairs(elementKinds) do level.add("luaApi_" .. kind, kind) end
	-- A linked instance shows the fields its link adds.
	obj.luaApi_instance:link("luaApi_mesh")
	for _, kind in ipairs(elementKinds) do
		local name = "luaApi_" .. kind
		local element = obj[name]
		if type(element) == "table" then
			add("### obj.<" .. kind .. ">", "")
			describe(state, element, "obj.<" .. kind .. ">", 0, true)
			add("")
		else
			problems[#problems + 1] = "level.add(name, \"" .. kind .. "\") made no obj entry"
		end
	end

	add("## mat: the level's materials", "")
	entry = describedBy(state.descriptions, "mat")
	if entry then entry.used = true; add(sentence(entry.text), "") end
	material.add("luaApi_material")
	describe(state, mat.luaApi_material, "mat.<material>", 0, true)
	add("")

	add("## image: images by name", "")
	entry = describedBy(state.descriptions, "image")
	if entry then entry.used = true; add(sentence(entry.text), "") end
	texture.add("luaApi_image", 2, 2, 4)
	describe(state, image.luaApi_image, "image.<image>", 0, true)
	add("")

	add("## Sounds", "")
	entry = describedBy(state.descriptions, "<sound>")
	if entry then entry.used = true; add(sentence(entry.text), "") end
	writeSilentWav("luaApi.wav")
	local sound = audio.load("luaApi.wav")
	if type(sound) == "table" then
		describe(state, sound, "<sound>", 0, true)
	else
		problems[#problems + 1] = "audio.load gave no sound to list"
	end
	add("")

	-- Functions a game defines and the engine calls: described under "callback." where the
	-- engine calls them.
	add("## Functions a game defines", "",
		"The engine calls these global functions of the game's scripts when they are defined.", "")
	local callbacks = {}
	for _, each in ipairs(state.descriptions.all) do
		if each.key:match("^callback%.") then callbacks[#callbacks + 1] = each end
	end
	table.sort(callbacks, function(a, b) return a.key < b.key end)
	for _, each in ipairs(callbacks) do
		each.used = true
		add("- `" .. each.key:sub(#"callback." + 1) .. "(" .. (each.form or "") .. ")`: " .. each.text)
	end
	add("")

	for _, each in ipairs(state.descriptions.all) do
		if not each.used then
			problems[#problems + 1] = each.where .. ": the description of " .. each.key .. " names nothing the engine publishes"
		end
	end
	return table.concat(lines, "\n"), problems
end

-- Every function the engine publishes, by the path this file lists it under ("level.delete",
-- "engine.window.apply", "obj.<instance>:link", "mat.<material>:addTexture", "image.<image>:getValue",
-- "<sound>:play"), sorted: the engine's globals and tables (of Lua's own tables only what the engine
-- added), and the entries of an element of each kind, a material, an image and a sound, which it makes
-- under names starting with prefix. The globals named in own (the caller's) are passed over.
function publishedFunctions(prefix, own)
	local found = {}
	local seen = {}
	local function walk(t, path, methods)
		if seen[t] then return end
		seen[t] = true
		for _, key in ipairs(sortedKeys(t)) do
			local value = t[key]
			if type(value) == "function" then
				found[#found + 1] = methods and path .. ":" .. key or join(path, key)
			elseif type(value) == "table" and not methods then
				walk(value, join(path, key), false)
			end
		end
	end
	for _, name in ipairs(sortedKeys(_G)) do
		local value = _G[name]
		if not notListed[name] and not own[name] then
			if luaOwn[name] then
				if type(value) == "table" and luaOwnEntries[name] then walk(engineEntries(name, value), name, false) end
			elseif type(value) == "function" then
				found[#found + 1] = name
			elseif type(value) == "table" then
				walk(value, name, false)
			end
		end
	end
	for _, kind in ipairs(elementKinds) do level.add(prefix .. kind, kind) end
	obj[prefix .. "instance"]:link(prefix .. "mesh")
	for _, kind in ipairs(elementKinds) do
		if type(obj[prefix .. kind]) == "table" then walk(obj[prefix .. kind], "obj.<" .. kind .. ">", true) end
	end
	material.add(prefix .. "material")
	walk(mat[prefix .. "material"], "mat.<material>", true)
	texture.add(prefix .. "image", 2, 2, 4)
	walk(image[prefix .. "image"], "image.<image>", true)
	writeSilentWav(prefix .. ".wav")
	local sound = audio.load(prefix .. ".wav")
	if type(sound) == "table" then walk(sound, "<sound>", true) end
	table.sort(found)
	return found
end
