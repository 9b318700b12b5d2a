-- Describes what the running engine publishes to Lua, as the Markdown of docs/lua-api.md:
-- every global table and function the engine adds (and what it adds to Lua's own tables),
-- each function with its argument form from forms.lua, each field with its type, and the
-- entry a level element of each kind gets in obj. dofile("lua-api.lua") defines luaApi(),
-- which answers the text and a list of problems (forms for functions nothing publishes).

-- Lua 5.1's own globals and the entries of its own tables: what is not the engine's.
local luaOwn = {
	_G = true, _VERSION = true, assert = true, collectgarbage = true, coroutine = true, debug = true,
	dofile = true, error = true, gcinfo = true, getfenv = true, getmetatable = true, io = true, ipairs = true,
	load = true, loadfile = true, loadstring = true, math = true, module = true, newproxy = true, next = true,
	os = true, package = true, pairs = true, pcall = true, print = true, rawequal = true, rawget = true,
	rawset = true, require = true, select = true, setfenv = true, setmetatable = true, string = true,
	table = true, tonumber = true, tostring = true, type = true, unpack = true, xpcall = true,
}
local luaOwnEntries = {
	math = "abs acos asin atan atan2 ceil cos cosh deg exp floor fmod frexp huge ldexp log log10 max min mod modf pi pow rad random randomseed sin sinh sqrt tan tanh",
	string = "byte char dump find format gfind gmatch gsub len lower match rep reverse sub upper",
	table = "concat foreach foreachi getn insert maxn remove setn sort",
	os = "clock date difftime execute exit getenv remove rename setlocale time tmpname",
	io = "close flush input lines open output popen read stderr stdin stdout tmpfile type write",
}

-- The level element kinds level.add makes, and the name each gets here.
local elementKinds = {
	"mesh", "pointlight", "spotlight", "null", "curve", "camera", "instance", "panel", "textpanel", "videopanel",
	"thumbnails", "line", "line2d", "circle", "sphere", "box", "disk", "point", "particle", "particle2d", "hair",
}

local function sortedKeys(t)
	local keys = {}
	for key in pairs(t) do
		if type(key) == "string" then keys[#keys + 1] = key end
	end
	table.sort(keys)
	return keys
end

-- Whether the table holds integer keys, and the type of the value at the first one.
local function arrayPart(t)
	for key, value in pairs(t) do
		if type(key) == "number" then return true, type(t[1] ~= nil and t[1] or value) end
	end
	return false
end

-- The lines describing one table's entries, nested tables indented beneath their field;
-- functions by their whole name (with a colon for the methods of an element's entry).
local function describe(t, path, forms, used, lines, depth, seen, methods)
	local indent = string.rep("  ", depth)
	seen[t] = true
	local hasArray, arrayType = arrayPart(t)
	if hasArray then lines[#lines + 1] = indent .. "- `[i]` " .. arrayType end
	for _, key in ipairs(sortedKeys(t)) do
		local value = t[key]
		local name = path .. "." .. key
		if type(value) == "function" then
			local form = forms[name]
			if form then used[name] = true end
			local call = methods and path .. ":" .. key or name
			lines[#lines + 1] = indent .. "- `" .. call .. "(" .. (form or "...") .. ")`"
		elseif type(value) == "table" then
			if seen[value] then
				lines[#lines + 1] = indent .. "- `" .. key .. "` table (seen above)"
			else
				lines[#lines + 1] = indent .. "- `" .. key .. "` table"
				describe(value, name, forms, used, lines, depth + 1, seen)
			end
		else
			lines[#lines + 1] = indent .. "- `" .. key .. "` " .. type(value)
		end
	end
end

-- Only the entries the engine added to one of Lua's own tables.
local function engineEntries(name, t)
	local own = {}
	for word in (luaOwnEntries[name] or ""):gmatch("%S+") do own[word] = true end
	local added = {}
	for key, value in pairs(t) do
		if type(key) ~= "string" or not own[key] then added[key] = value end
	end
	return added
end

function luaApi(forms)
	local lines = {
		"# The Lua API",
		"",
		"What the engine publishes to its scripts, listed from the running engine by `tools/make-lua-api`",
		"(an engine test fails when this file is not current). Functions show their arguments; `...` marks",
		"a function whose arguments are not described yet. Fields show the type of their value.",
		"",
	}
	local used, seen = {}, {}
	local globalFunctions = {}
	for _, name in ipairs(sortedKeys(_G)) do
		local value = _G[name]
		if name ~= "main" and name ~= "luaApi" and name ~= "luaApiForms" then
			if type(value) == "function" and not luaOwn[name] then
				globalFunctions[#globalFunctions + 1] = name
			elseif type(value) == "table" and name ~= "obj" and name ~= "mat" then
				local entries = value
				if luaOwn[name] then entries = luaOwnEntries[name] and engineEntries(name, value) or {} end
				if next(entries) ~= nil then
					lines[#lines + 1] = "## " .. name
					lines[#lines + 1] = ""
					describe(entries, name, forms, used, lines, 0, seen)
					lines[#lines + 1] = ""
				end
			end
		end
	end
	lines[#lines + 1] = "## Global functions"
	lines[#lines + 1] = ""
	for _, name in ipairs(globalFunctions) do
		local form = forms[name]
		if form then used[name] = true end
		lines[#lines + 1] = "- `" .. name .. "(" .. (form or "...") .. ")`"
	end
	lines[#lines + 1] = ""

	lines[#lines + 1] = "## obj: the level's elements"
	lines[#lines + 1] = ""
	lines[#lines + 1] = "`obj[name]` is the entry of the element of that name; `level.add(name, kind)` makes one."
	lines[#lines + 1] = "Its functions are methods (`obj.box:getVertexCount()`). An entry of each kind holds:"
	lines[#lines + 1] = ""
	for _, kind in ipairs(elementKinds) do
		local name = "luaApi_" .. kind
		level.add(name, kind)
		local entry = obj and obj[name]
		if type(entry) == "table" then
			lines[#lines + 1] = "### obj.<" .. kind .. ">"
			lines[#lines + 1] = ""
			describe(entry, "obj.<" .. kind .. ">", forms, used, lines, 0, {}, true)
			lines[#lines + 1] = ""
		end
	end

	level.add("luaApi_material", "material")
	if mat and type(mat.luaApi_material) == "table" then
		lines[#lines + 1] = "## mat: the level's materials"
		lines[#lines + 1] = ""
		lines[#lines + 1] = "`mat[name]` is the entry of the material of that name; `material.add(name)` makes one."
		lines[#lines + 1] = "Its functions are methods (`mat.stone:deleteTexture(\"diffuse\")`). It holds:"
		lines[#lines + 1] = ""
		describe(mat.luaApi_material, "mat.<material>", forms, used, lines, 0, {}, true)
		lines[#lines + 1] = ""
	end

	local problems = {}
	for _, name in ipairs(sortedKeys(forms)) do
		if not used[name] then problems[#problems + 1] = "a form for " .. name .. ", which nothing publishes" end
	end
	return table.concat(lines, "\n"), problems
end
