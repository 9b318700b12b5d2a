-- One element of every kind a level holds, with every field a script can bind, and what the tables
-- a script keeps of them answer once the elements are gone: dofile("everykind.lua") gives
-- makeEveryKind, snapshot and stillAnswering.

-- The kinds level.add makes, by the name each gets; the camera publishes nothing.
local kinds = {
	{"mesh", "mesh"}, {"lamp", "pointlight"}, {"spot", "spotlight"}, {"view", "camera"}, {"panel", "panel"},
	{"thumbs", "thumbnails"}, {"video", "videopanel"}, {"text", "textpanel"}, {"hair", "hair"}, {"line", "line"},
	{"instance", "instance"}, {"circle", "circle"}, {"sphere", "sphere"}, {"box", "box"}, {"disk", "disk"},
	{"line2d", "line2d"}, {"point", "point"}, {"sparks", "particle"}, {"sparks2d", "particle2d"},
	{"null", "null"}, {"curve", "curve"},
}

-- Makes them in the current level, with the material "paint", the instance linked to the mesh (its
-- overrides bound) and an inverse-kinematics root and joint loaded from "ik.kxl" (the case writes
-- it: scripts cannot make them). Returns the tables of obj and mat that they got, by name.
function makeEveryKind()
	for _, kind in ipairs(kinds) do level.add(kind[1], kind[2]) end
	material.add("paint")
	obj.instance:link("mesh")
	obj.instance.posOverride = true
	level.load("ik.kxl")
	local held = {paint = mat.paint}
	for _, name in ipairs({"root", "joint"}) do held[name] = obj[name] end
	for _, kind in ipairs(kinds) do held[kind[1]] = obj[kind[1]] end
	return held
end

-- The fields below t that hold a value, path ("pos.x") -> value, its sub-tables walked.
local function fieldsOf(t, prefix, found)
	for key, value in pairs(t) do
		local path = prefix .. tostring(key)
		if type(value) == "table" then
			fieldsOf(value, path .. ".", found)
		elseif type(value) ~= "function" then
			found[path] = value
		end
	end
	return found
end

-- The fields of each held table: name -> (path -> value).
function snapshot(held)
	local fields = {}
	for name, t in pairs(held) do fields[name] = fieldsOf(t, "", {}) end
	return fields
end

-- Writes value to the field at path below t, where the tables on the way are still there.
local function write(t, path, value)
	local keys = {}
	for key in path:gmatch("[^.]+") do keys[#keys + 1] = key end
	for i = 1, #keys - 1 do
		t = t[keys[i]]
		if type(t) ~= "table" then return end
	end
	t[keys[#keys]] = value
end

-- A value of the type of old, other than old.
local function another(old)
	if type(old) == "number" then return old + 7 end
	if type(old) == "boolean" then return not old end
	return "written"
end

-- What the held tables still answer, as a table of a deleted element's answers elsewhere: nothing.
-- Every field each table shows is read, then every field it showed before (fields, from snapshot)
-- is written with a value of its type and all are read again. "" when no field answers, else
-- "name.path = value" of each that does, sorted and joined by ", ".
function stillAnswering(held, fields)
	local answers = {}
	local function note(name, t)
		for path, value in pairs(fieldsOf(t, "", {})) do
			answers[#answers + 1] = name .. "." .. path .. " = " .. tostring(value)
		end
	end
	for name, t in pairs(held) do note(name, t) end
	for name, t in pairs(held) do
		for path, old in pairs(fields[name]) do write(t, path, another(old)) end
	end
	for name, t in pairs(held) do note(name .. " written", t) end
	table.sort(answers)
	return table.concat(answers, ", ")
end
