#include "script_prelude.hpp"

#include "script.hpp"

// Each item runs as a chunk of its own, in this order. The working globals (buffer, tlevel,
// t, ll, l, ly, thack, fileSerializeBuffer) are globals on purpose: scripts read them.
//: math: Lua's math library (angles in radians there), with the engine's degree and vector functions added.
static const char* const items[] = {
    //: math.round(num, idp): num (number) rounded to idp (number, default 0) decimal places, halves upward.
    R"lua(function math.round(num, idp)
  local mult = 10 ^ (idp or 0)
  return math.floor(num * mult + 0.5) / mult
end)lua",

    //: math.sinDegrees(angle): the sine of angle degrees (number).
    R"lua(function math.sinDegrees(t) return math.sin(t * (math.pi / 180)) end)lua",
    //: math.cosDegrees(angle): the cosine of angle degrees (number).
    R"lua(function math.cosDegrees(t) return math.cos(t * (math.pi / 180)) end)lua",
    //: math.tanDegrees(angle): the tangent of angle degrees (number).
    R"lua(function math.tanDegrees(t) return math.tan(t * (math.pi / 180)) end)lua",

    //: math.multiply(a, b): a number times a vector, in either order, as a new vector: with the number first,
    //:   {x, y, z} or {x, y} as the vector has; with the vector first always {x, y, z}, so a vector {x, y} given
    //:   first raises a Lua error.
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

    //: math.subtract(a, b): the vector a - b (tables {x, y, z} or {x, y}) as a new table.
    R"lua(function math.subtract(a, b)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    return {x = a.x - b.x, y = a.y - b.y, z = a.z - b.z}
  elseif a.x ~= nil and a.y ~= nil then
    return {x = a.x - b.x, y = a.y - b.y}
  end
end)lua",

    //: math.add(a, b): the vector a + b (tables {x, y, z}) as a new table.
    R"lua(function math.add(a, b) return {x = a.x + b.x, y = a.y + b.y, z = a.z + b.z} end)lua",

    //: math.cross(a, b): the cross product of the vectors a and b ({x, y, z}) as a new table.
    R"lua(function math.cross(a, b)
  return {x = a.y * b.z - a.z * b.y, y = a.z * b.x - a.x * b.z, z = a.x * b.y - a.y * b.x}
end)lua",

    //: math.dot(a, b): the dot product of the vectors a and b ({x, y, z}), a number.
    R"lua(function math.dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end)lua",
    //: math.square(a): a × a (number).
    R"lua(function math.square(a) return a * a end)lua",
    //: math.invert(a): the vector -a ({x, y, z}) as a new table.
    R"lua(function math.invert(a) return {x = -a.x, y = -a.y, z = -a.z} end)lua",

    //: math.normalize(a): the vector a ({x, y, z} or {x, y}) scaled to length 1, as a new table (a zero vector gives
    //:   not-a-number components).
    R"lua(function math.normalize(a)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    local m = 1 / math.sqrt(a.x * a.x + a.y * a.y + a.z * a.z)
    return {x = m * a.x, y = m * a.y, z = m * a.z}
  elseif a.x ~= nil and a.y ~= nil then
    local m = 1 / math.sqrt(a.x * a.x + a.y * a.y)
    return {x = m * a.x, y = m * a.y}
  end
end)lua",

    //: math.magnitude(a): the length of the vector a ({x, y, z} or {x, y}), a number.
    R"lua(function math.magnitude(a)
  if a.x ~= nil and a.y ~= nil and a.z ~= nil then
    return math.sqrt(a.x * a.x + a.y * a.y + a.z * a.z)
  elseif a.x ~= nil and a.y ~= nil then
    return math.sqrt(a.x * a.x + a.y * a.y)
  end
end)lua",

    //: math.e: the number e, 2.718281828459045.
    "math.e=2.718281828459045235360287471352",

    //: rawnext(t, k): Lua's own next, which does not see the engine's bound fields.
    "rawnext = next",

    //: next(t, k): as Lua's next, but also walks the live fields of the engine's tables (through their __next), so
    //:   pairs and next list obj.box.pos and the like.
    R"lua(function next(t, k)
  local m = getmetatable(t)
  if m and m.__next then return m.__next(t, k) end
  return rawnext(t, k)
end)lua",

    //: pairs(t): as Lua's pairs, through the engine's next: for k, v in pairs(obj) do ... end lists the elements.
    R"lua(function pairs(t) return next, t end)lua",

    //: buffer: the text swrite has gathered and not printed yet.
    R"lua(buffer = "")lua",

    //: swrite(text): gathers text (string) in buffer and prints the buffer to the console when text holds a line break.
    //:   Returns nothing.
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
    //: serialize(value, indent): prints value (any; tables nested, indented by indent, a string of blanks, default
    //:   five) to the console, one line per entry. Returns nothing.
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
    //: returnSerialize(value, indent): value (any) as Lua source text that reads back as the same value (tables written
    //:   out in full); functions come out as the word function, so a table holding one (as an obj entry with its
    //:   methods) no longer reads back, and a table that holds itself gives "serialize error: a table contains itself"
    //:   on the console in place of its repeat.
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
    //: explode(delimiter, text): text (string) cut at each delimiter (string, plain) into a table of the pieces, but
    //:   an empty first piece is dropped and a delimiter right after another is not cut at: explode(",", "a,,b") is
    //:   {"a", ",b"}. Text itself (a string) when it holds no delimiter, the one piece when only one is left
    //:   (explode(",", ",abc") is "abc"), nil for "". It sets the globals t, l, ll, ly and thack.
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

    //: fileSerialize(table, file, name): writes table to file (string, relative to the resource folder; "~/" for the
    //:   home folder) as Lua that sets the global name (string) to it: dofile(file) reads it back when the table holds
    //:   only numbers, strings, booleans and tables of them (see returnSerialize: keep numbers such as
    //:   obj.hero.pos.x, not obj.hero itself). Returns nothing.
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
