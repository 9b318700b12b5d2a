#include "script_prelude.hpp"

#include "script.hpp"

// Each item runs as a chunk of its own, in this order. The working globals (buffer, tlevel,
// t, ll, l, ly, thack, fileSerializeBuffer) are globals on purpose: scripts read them.
static const char* const items[] = {
    R"lua(function math.round(num, idp)
  local mult = 10 ^ (idp or 0)
  return math.floor(num * mult + 0.5) / mult
end)lua",

    R"lua(function math.sinDegrees(t) return math.sin(t * (math.pi / 180)) end)lua",
    R"lua(function math.cosDegrees(t) return math.cos(t * (math.pi / 180)) end)lua",
    R"lua(function math.tanDegrees(t) return math.tan(t * (math.pi / 180)) end)lua",

    R"lua(function math.multiply(a, b)
  if type(a) == "number" then
    if b.x ~= nil and b.y ~= nil and b.z ~= nil then
      return {x = a * b.x, y = a * b.y, z = a * b.z}
    elseif b.x ~= nil and b.y ~= nil then
      return {x = a * b.x, y = a * b.y}
    end
  elseif type(b) == "number" then
    return {x = b * a.x, y = b * a.y, z = b * a.z}
  else
    print("multiply error")
  end
end)lua",

    R"lua(function math.subtract(a, b)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    return {x = a.x - b.x, y = a.y - b.y, z = a.z - b.z}
  elseif a.x ~= nil and a.y ~= nil then
    return {x = a.x - b.x, y = a.y - b.y}
  end
end)lua",

    R"lua(function math.add(a, b) return {x = a.x + b.x, y = a.y + b.y, z = a.z + b.z} end)lua",

    R"lua(function math.cross(a, b)
  return {x = a.y * b.z - a.z * b.y, y = a.z * b.x - a.x * b.z, z = a.x * b.y - a.y * b.x}
end)lua",

    R"lua(function math.dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end)lua",
    R"lua(function math.square(a) return a * a end)lua",
    R"lua(function math.invert(a) return {x = -a.x, y = -a.y, z = -a.z} end)lua",

    R"lua(function math.normalize(a)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    local m = 1 / math.sqrt(a.x * a.x + a.y * a.y + a.z * a.z)
    return {x = m * a.x, y = m * a.y, z = m * a.z}
  elseif a.x ~= nil and a.y ~= nil then
    local m = 1 / math.sqrt(a.x * a.x + a.y * a.y)
    return {x = m * a.x, y = m * a.y}
  end
end)lua",

    R"lua(function math.magnitude(a)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    return math.sqrt(a.x * a.x + a.y * a.y + a.z * a.z)
  elseif a.x ~= nil and a.y ~= nil then
    return math.sqrt(a.x * a.x + a.y * a.y)
  end
end)lua",

    "math.e=2.718281828459045235360287471352",

    "rawnext = next",

    R"lua(function next(t, k)
  local m = getmetatable(t)
  if m and m.__next then return m.__next(t, k) end
  return rawnext(t, k)
end)lua",

    R"lua(function pairs(t) return next, t end)lua",

    R"lua(buffer = "")lua",

    R"lua(function swrite(str)
  if string.find(str, "\n", 1, true) then
    buffer = buffer .. str
    buffer = string.sub(buffer, 1, -2)
    print(buffer)
    buffer = ""
  else
    buffer = buffer .. str
  end
end)lua",

    // open holds the tables being written: one met again contains itself, which is reported
    // once and written no further.
    R"lua(function serialize(o, level, open)
  if level == nil then level = "     " end
  if type(o) == "number" then
    swrite(o) swrite("\n")
  elseif type(o) == "string" then
    swrite(string.format("%q", o) .. " ") swrite("\n")
  elseif type(o) == "boolean" then
    if o then swrite("true ") else swrite("false ") end
    swrite("\n")
  elseif type(o) == "function" then
    swrite("function ") swrite("\n")
  elseif type(o) == "table" then
    open = open or {}
    if open[o] then
      swrite("\n")
      if not open.reported then print("serialize error: a table contains itself") end
      open.reported = true
      return
    end
    open[o] = true
    swrite("{") swrite("\n")
    for k, v in pairs(o) do
      swrite(level .. k .. " = ")
      serialize(v, level .. "     ", open)
    end
    open[o] = nil
    tlevel = string.sub(level, 1, -6)
    swrite(tlevel .. "}") swrite("\n")
  else
    swrite("cannot serialize a " .. type(o))
  end
end)lua",

    // String keys are written with %q so that any key reads back as itself and cannot end the
    // literal early; an ordinary key comes out as ["key"].
    // A table that contains itself is written as nil there (see serialize).
    R"lua(function returnSerialize(o, level, open)
  if o == nil then return "nil" end
  if level == nil then level = "     " end
  if type(o) == "number" then
    return tostring(o)
  elseif type(o) == "string" then
    return string.format("%q", o)
  elseif type(o) == "boolean" then
    return tostring(o)
  elseif type(o) == "function" then
    return "function"
  elseif type(o) == "table" then
    open = open or {}
    if open[o] then
      if not open.reported then print("serialize error: a table contains itself") end
      open.reported = true
      return "nil"
    end
    open[o] = true
    local s = "{\n"
    for k, v in pairs(o) do
      if type(k) == "number" then
        s = s .. level .. "[" .. k .. "] = "
      elseif type(k) == "string" then
        s = s .. level .. "[" .. string.format("%q", k) .. "] = "
      else
        s = s .. level .. k .. " = "
      end
      s = s .. returnSerialize(v, level .. "     ", open) .. ",\n"
    end
    open[o] = nil
    tlevel = string.sub(level, 1, -6)
    return s .. tlevel .. "}"
  end
  return ""
end)lua",

    // An empty match that makes no progress (an empty delimiter at the end of the text)
    // counts as no match, so the split always ends.
    R"lua(function explode(d, p)
  t = {}
  ll = 0
  while true do
    l, ly = string.find(p, d, ll + 1, true)
    if l ~= nil and l > ll then
      table.insert(t, string.sub(p, ll, l - 1))
      ll = ly + 1
    else
      table.insert(t, string.sub(p, ll))
      break
    end
  end
  thack = false
  if t[1] == "" then
    thack = true
    table.remove(t, 1)
  end
  if t[2] == nil then
    if thack then return t[1] end
    return p
  end
  return t
end)lua",

    R"lua(function fileSerialize(table, file, tablename)
  fileSerializeBuffer = tablename .. "=" .. returnSerialize(table)
  io.output(file)
  io.write(fileSerializeBuffer)
  io.close()
end)lua",

    nullptr};

const char* const* preludeItems() { return items; }

// io.output opens relative paths in the resource folder and "~" paths in the home folder.
// The folder goes in as a fully escaped literal, so no byte of it can end the string.
String ioOutputOverride(const std::string& resourceFolder) {
    return "io.output = function(x)\n"
           "  if string.sub(x, 1, 1) == \"~\" then\n"
           "    local expanded = pathhack(x)\n"
           "    print(expanded)\n"
           "    io_output_hack(expanded)\n"
           "  else\n"
           "    io_output_hack(" +
           luaQuote(resourceFolder) +
           " .. x)\n"
           "  end\n"
           "end\n";
}
