#pragma once

// The Lua table gl: immediate-mode triangles from scripts, issued at once
// into whatever GL state is current (gl.begin("triangles"), gl.vertex(x, y,
// z), gl["end"]()).

class LuaGl {
public:
    // Registers the table; always true.
    static bool scriptInit();
};
extern LuaGl luaGl;
