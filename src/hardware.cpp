/*
 * Finds out what the OpenGL driver can do and settles which GPU features the engine uses, and
 * separately matches a wished screen mode to the modes a display has. Probing reads the driver's
 * texts, turns extension names into flags, then lets a Lua table choose the compatibility values,
 * which can take the shader flags away again. It needs a current OpenGL context and the Lua tables
 * hardware and hardwarehack in place. Mode matching works on plain lists and touches neither
 * OpenGL nor Lua.
 */
#include "hardware.hpp"

#include "gl.hpp"

#include <cstdlib>
#include <cstring>

#include "Log.hpp"
#include "PlatformName.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "script.hpp"
#include "script_call.hpp"
#include "sort.hpp"

Hardware hardware;

bool extensionListed(const char* extensions, const char* name) {
    // An empty name must stop here: strstr would match it without moving forward, and the loop
    // could run forever.
    if (extensions == nullptr || name == nullptr || name[0] == '\0') return false;
    size_t length = strlen(name);
    const char* at = extensions;
    while ((at = strstr(at, name)) != nullptr) {
        // The next character tells a whole name from the start of a longer one: GL_ARB_shader
        // inside GL_ARB_shader_objects is followed by an underscore, so the search goes on.
        char after = at[length];
        if (after == ' ' || after == '\0') return true;
        at += length;
    }
    return false;
}

// With 640, 800, 1024 a request of 700 is 100 below 800 and 60 above 640, so 640 wins; 720 is a
// tie and also gives 640. A request above all values gives the last one. An empty list gives the
// request back.
unsigned int nearestValue(const Array<unsigned int>& ascending, unsigned int request) {
    if (ascending.empty()) return request;
    for (size_t i = 0; i < ascending.size(); i++) {
        if (ascending[i] <= request) continue;
        // The first value above the request only counts from the second on:
        // the one before it is then the nearest candidate below.
        if (i == 0) continue;
        // Signed 64-bit differences are needed because below can be negative. For a request of 500
        // against 640 and 800, above is 300 and below is -140, so the lowest value is taken.
        // Unsigned subtraction would wrap.
        long long above = (long long)ascending[i] - (long long)request;
        long long below = (long long)request - (long long)ascending[i - 1];
        return above < below ? ascending[i] : ascending[i - 1];
    }
    return ascending[ascending.size() - 1];
}

namespace {

Array<unsigned int> ascendingValues(const Array<unsigned int>& values) {
    Array<SortItem> items;
    // The sort works on floats and hands back indexes, so the values returned are the original
    // integers. Order is exact for values up to 16,777,216.
    for (size_t i = 0; i < values.size(); i++) items.pushBack({(float)i, (float)values[i]});
    Array<unsigned int> ordered;
    for (int i : ::sort.sort(items, true)) ordered.pushBack(values[i]);
    return ordered;
}

}  // namespace

ScreenMode nearestScreenMode(const Array<ScreenMode>& modes, int width, int height, int bitDepth) {
    ScreenMode chosen = {(unsigned int)width, (unsigned int)height, (unsigned int)bitDepth, 0};
    // No usable mode at all (no display): the request stands as it is rather
    // than becoming a 0 x 0 mode that nothing could show.
    if (modes.empty()) return chosen;

    // Width is settled first, then height among the modes of that width, then depth among those of
    // that size. Each list holds at least one value, and the result is a combination the display
    // really has. With 800x600x32 and 1024x768x32, a request of 1000x600x32 gives 1024x768x32,
    // although 600 exists at the other width.
    Array<unsigned int> widths;
    for (const ScreenMode& m : modes) widths.pushBack(m.width);
    chosen.width = nearestValue(ascendingValues(widths), chosen.width);

    Array<unsigned int> heights;
    for (const ScreenMode& m : modes)
        if (m.width == chosen.width) heights.pushBack(m.height);
    chosen.height = nearestValue(ascendingValues(heights), chosen.height);

    Array<unsigned int> depths;
    for (const ScreenMode& m : modes)
        if (m.width == chosen.width && m.height == chosen.height) depths.pushBack(m.bitDepth);
    chosen.bitDepth = nearestValue(ascendingValues(depths), chosen.bitDepth);
    return chosen;
}

Hardware::Hardware() {}

bool Hardware::GetExtensionsString() {
    // The string belongs to OpenGL and must not be freed.
    extensions = (const char*)glGetString(GL_EXTENSIONS);
    return true;
}

bool Hardware::isExtensionSupported(const char* name) {
    if (extensions == nullptr) return false;
    return supports(name);
}

bool Hardware::supports(const char* name) {
    // Blanks around both the list and the name make whole names match, so hiding a longer name
    // does not hide one it contains.
    String hidden = " " + hiddenExtensions + " ";
    if (hidden.find(" " + String(name) + " ") != std::string::npos) return false;
    return extensionListed(extensions, name);
}

ScreenMode Hardware::validateScreenMode(int width, int height, int bitDepth) {
    return nearestScreenMode(modeSource ? modeSource() : os()->screenModes(), width, height, bitDepth);
}

// Clears the same four flags as init does under this setting, for use after probing. Turning the
// setting off again does not bring them back.
void Hardware::minimumDebug() {
    if (conf == nullptr || !conf->minimumHardwareDebug) return;
    logs()[logRenderer].write("Minimum Hardware Debug enabled, all extensions have been DISABLED");
    shaderObjects = false;
    fragmentProgram = false;
    vertexProgram = false;
    vbo = false;
}

namespace {

String glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    // A null result, as without a current context, becomes an empty text, since a string can't be
    // built from a null pointer.
    return text ? String((const char*)text) : String();
}

// compare stops at the end of text, so one shorter than the prefix is simply unequal.
bool startsWith(const String& text, const char* prefix) { return text.compare(0, strlen(prefix), prefix) == 0; }

}  // namespace

bool Hardware::init() {
    // Comes first because supports reads the hidden names. The blank keeps the added names apart
    // from those already there.
    if (const char* hide = getenv("ORRERY_HIDE_GL_EXTENSIONS")) hiddenExtensions += String(" ") + hide;

    String vendorText = glText(GL_VENDOR);
    if (startsWith(vendorText, "NVIDIA"))
        vendor = "nvidia";
    else if (startsWith(vendorText, "ATI"))
        vendor = "ati";
    else
        vendor = "unknown";
    String rendererText = glText(GL_RENDERER);
    String versionText = glText(GL_VERSION);
    // Starts at 0 so that a failed query leaves a defined value.
    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    GLint textureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    maxTextureSize = textureSide;

    // Written before the extension check, so the log names the driver even when init returns
    // false.
    LogFile& log = logs()[logRenderer];
    log.write("VENDOR:" + vendorText);
    log.write("RENDERER:" + rendererText);
    log.write("VERSION:" + versionText);
    log.write("MAX_LIGHTS:" + String((int)lights));

    extensions = (const char*)glGetString(GL_EXTENSIONS);
    // On this return the flags and the compatibility values keep what they held before.
    if (extensions == nullptr || !supports("GL_ARB_multitexture")) return false;

    shaderObjects = supports("GL_ARB_shader_objects");
    vertexProgram = supports("GL_ARB_vertex_program");
    fragmentProgram = supports("GL_ARB_fragment_program");
    vbo = supports("GL_ARB_vertex_buffer_object");

    if (conf != nullptr && conf->minimumHardwareDebug) {
        vbo = false;
        fragmentProgram = false;
        vertexProgram = false;
        shaderObjects = false;
    }

    // Writes compatibility through Lua, so the shaders switch can be tested only after it. If the
    // lookup fails, shaders keeps its earlier value, which is false by default.
    chooseCompatibility(vendorText, rendererText);

    // vbo is not touched here: vertex buffers stay available when GPU programs are withdrawn.
    if (!compatibility.shaders) {
        fragmentProgram = false;
        vertexProgram = false;
        shaderObjects = false;
        log.write("FRAGMENT PROGRAM DISABLED");
    } else {
        log.write(fragmentProgram ? "FRAGMENT PROGRAM SUPPORT" : "FRAGMENT PROGRAM DISABLED");
    }
    return true;
}

namespace {

// Falls back to "all" level by level where the table has nothing under the
// driver's text; returns the three keys of the chosen leaf.
const char* const lookupChunk =
    "local platform, vendor, renderer = ...\n"
    "local c = hardware.compatibility\n"
    "if c[platform] == nil then platform = 'all' end\n"
    "local p = c[platform]\n"
    "if p[vendor] == nil then vendor = 'all' end\n"
    "local v = p[vendor]\n"
    "if v[renderer] == nil then renderer = 'all' end\n"
    "return platform, vendor, renderer\n";

// Plain assignments, so each field takes a leaf value exactly as a script's
// own assignment to hardwarehack would.
const char* const copyChunk =
    "local platform, vendor, renderer = ...\n"
    "local leaf = hardware.compatibility[platform][vendor][renderer]\n"
    "hardwarehack.slowTextureLevel = leaf.slowTextureLevel\n"
    "hardwarehack.shaders = leaf.shaders\n"
    "hardwarehack.mixer1_hardware_vp = leaf.mixer1_hardware_vp\n"
    "hardwarehack.mixer2_hardware_vp = leaf.mixer2_hardware_vp\n"
    "hardwarehack.mixer3_hardware_vp = leaf.mixer3_hardware_vp\n"
    "hardwarehack.mixer1_fp = leaf.mixer1_fp\n"
    "hardwarehack.mixer2_fp = leaf.mixer2_fp\n"
    "hardwarehack.mixer3_fp = leaf.mixer3_fp\n";

// Runs chunk with the three keys as its arguments; a Lua error goes to the
// console like any script error. Leaves `results` values on the stack.
bool runWithKeys(lua_State* L, const char* chunk, const String keys[3], int results) {
    // The keys are pushed in the order the chunks unpack them: platform, vendor, renderer.
    for (int i = 0; i < 3; i++) lua_pushstring(L, keys[i].c_str());
    LuaOutcome ran = protectedRun(L, chunk, strlen(chunk), "line", 3, results);
    if (!ran) console()->write(ran.error);
    return bool(ran);
}

}  // namespace

String Hardware::chooseCompatibility(const String& vendorText, const String& rendererText) {
    lua_State* L = script()->state;
    // Results are addressed from this height, so the call works whatever the stack already holds.
    int top = lua_gettop(L);
    String keys[3] = {platformName, vendorText, rendererText};
    String path;
    // Each level falls back on its own: a known platform and vendor with an unknown renderer give
    // that platform, that vendor and 'all'. If a table needed on the way has no 'all' entry, the
    // Lua error ends the lookup and the path stays empty.
    if (runWithKeys(L, lookupChunk, keys, 3)) {
        // The texts are copied into keys before the stack is reset, since Lua may free a string
        // once it is popped.
        for (int i = 0; i < 3; i++) keys[i] = lua_tostring(L, top + 1 + i);
        lua_settop(L, top);
        path = "['" + keys[0] + "']['" + keys[1] + "']['" + keys[2] + "']";
        logs()[logRenderer].write(path);
        // The path is already set and logged, so an error while copying still returns it.
        runWithKeys(L, copyChunk, keys, 0);
    }
    // Brings the stack back to its starting height on the failing paths too.
    lua_settop(L, top);
    return path;
}
