// The Lua tables hardware and hardwarehack.

#include "ScriptConsole.hpp"
#include "hardware.hpp"
#include "script.hpp"

namespace {

int luaValidateScreenMode(lua_State* L) {
    LuaArgs args = script()->getArgs(L);
    bool ok = args.size() == 3;
    for (size_t i = 0; ok && i < args.size(); i++) ok = args[i].type == LuaType::NUMBER;
    if (!ok) {
        console()->write("validateScreenMode error: bad arguments");
        return 0;
    }
    ScreenMode mode =
        hardware.validateScreenMode(luaNumberToInt(args[0].value.number), luaNumberToInt(args[1].value.number),
                                    luaNumberToInt(args[2].value.number));
    script()->resultTable(L);
    script()->result(L, "x", (float)mode.width);
    script()->result(L, "y", (float)mode.height);
    script()->result(L, "bitDepth", (float)mode.bitDepth);
    return 1;
}

struct CompatibilityRow {
    const char* platform;
    const char* vendor;
    const char* renderer;
    bool slowTextureLevel;
    bool shaders;
    const char* const* programs;
};

const char* const standardPrograms[6] = {"shaders/mixer1_hardware.vp", "shaders/mixer2_hardware.vp",
                                         "shaders/mixer3_hardware.vp", "shaders/mixer1.fp",
                                         "shaders/mixer2.fp",          "shaders/mixer3.fp"};

const char* const nvidiaPrograms[6] = {"shaders/mixer1_hardware_nvidia.vp", "shaders/mixer2_hardware_nvidia.vp",
                                       "shaders/mixer3_hardware_nvidia.vp", "shaders/mixer1_nvidia.fp",
                                       "shaders/mixer2_nvidia.fp",          "shaders/mixer3_nvidia.fp"};

const char* const programFields[6] = {"mixer1_hardware_vp", "mixer2_hardware_vp", "mixer3_hardware_vp",
                                      "mixer1_fp",          "mixer2_fp",          "mixer3_fp"};

const CompatibilityRow builtInRows[] = {
    {"all", "all", "all", true, true, standardPrograms},
    {"all", "NVIDIA Corporation", "all", true, true, nvidiaPrograms},
    {"windows", "all", "all", true, true, standardPrograms},
    {"windows", "ATI Technologies Inc.", "all", true, true, standardPrograms},
    {"windows", "NVIDIA Corporation", "all", true, true, nvidiaPrograms},
    {"windows", "Intel", "all", true, false, standardPrograms},
};

// The child table of parent under name, made once: adding a name again would
// replace the Lua table that earlier rows filled.
LuaType* childTable(Map<String, LuaType*>& made, const String& key, const String& name, LuaType* parent) {
    LuaType*& record = made[key];
    if (record == nullptr) record = script()->add(name, parent);
    return record;
}

void addCompatibilityTable(LuaType* hardwareTable) {
    Script* s = script();
    //: hardware.compatibility: which GPU programs suit which graphics driver: [platform][vendor][renderer], "all"
    //:   matching any, read when the graphics card is probed (after main.lua's top level, before main()); main.lua may
    //:   add or change entries. The chosen entry is copied into hardwarehack.
    //: hardware.compatibility.{platform}: the entries of one platform ("all", or "windows" which never matches here).
    //: hardware.compatibility.{platform}.{vendor}: the entries of one driver vendor text (as "NVIDIA Corporation"), or
    //:   "all".
    //: hardware.compatibility.{platform}.{vendor}.{renderer}: one entry, for a renderer text or "all".
    //: hardware.compatibility.{platform}.{vendor}.{renderer}.{field}: the value of the hardwarehack field of that name
    //:   for this driver.
    LuaType* table = s->add("compatibility", hardwareTable);
    Map<String, LuaType*> made;
    for (const CompatibilityRow& row : builtInRows) {
        String platformKey = row.platform;
        String vendorKey = platformKey + "\n" + row.vendor;
        LuaType* platform = childTable(made, platformKey, row.platform, table);
        LuaType* vendor = childTable(made, vendorKey, row.vendor, platform);
        LuaType* leaf = childTable(made, vendorKey + "\n" + row.renderer, row.renderer, vendor);
        s->add("slowTextureLevel", row.slowTextureLevel, leaf);
        s->add("shaders", row.shaders, leaf);
        for (int i = 0; i < 6; i++) s->add(programFields[i], row.programs[i], leaf);
    }
}

void addScreenModes(LuaType* hardwareTable) {
    Script* s = script();
    //: hardware.screenModes: the display's modes, read at start: a list [1..n].
    //: hardware.screenModes[i]: one display mode.
    //: hardware.screenModes[i].size: its width and height, pixels.
    //: hardware.screenModes[i].bitDepth: its bits per pixel.
    //: hardware.screenModes[i].refreshRate: its refresh rate, Hz.
    LuaType* table = s->add("screenModes", hardwareTable);
    Array<ScreenMode> modes = os()->screenModes();
    for (size_t i = 0; i < modes.size(); i++) {
        LuaType* entry = s->add((int)i + 1, table);
        LuaType* size = s->add("size", entry);
        s->add("x", modes[i].width, size);
        s->add("y", modes[i].height, size);
        s->add("bitDepth", modes[i].bitDepth, entry);
        s->add("refreshRate", modes[i].refreshRate, entry);
    }
}

}  // namespace

bool Hardware::scriptInit() {
    Script* s = script();
    //: hardware: what the graphics card and sound offer, known after start-up (main.lua's top level runs before the
    //:   card is probed; read them in main() or later).
    LuaType* table = s->add("hardware");
    luaTable = table;
    //: hardware.fragmentProgram: assembly fragment programs are used (glow, blur, water, material effects need them).
    s->add("fragmentProgram", &fragmentProgram, table);
    //: hardware.vbo: vertex buffers are used.
    s->add("vbo", &vbo, table);
    //: hardware.audio: a sound device is open; false: the engine runs silent.
    s->add("audio", &audio, table);
    //: hardware.vendor: "nvidia", "ati" or "unknown", from the graphics driver.
    s->add("vendor", &vendor, table);
    //: hardware.textureMemoryUsed: bytes of texture data made so far (it only grows).
    s->add("textureMemoryUsed", &textureMemoryUsed, table);
    //: hardware.validateScreenMode(width, height, bitDepth): the display mode nearest to the one asked for (three
    //:   numbers), as {x = width, y = height, bitDepth}.
    s->add("validateScreenMode", luaValidateScreenMode, table);

    addScreenModes(table);
    addCompatibilityTable(table);

    //: hardwarehack: the driver-specific choices, copied from the entry of hardware.compatibility chosen when the card
    //:   is probed (after main.lua's top level, before main()): "" and false until then, and a change made in
    //:   main.lua's top level is overwritten (change hardware.compatibility there, or hardwarehack from main() on).
    LuaType* hack = s->add("hardwarehack");
    //: hardwarehack.slowTextureLevel: a change of engine.textureLevel uploads every texture again instead of changing
    //:   the mipmap level used.
    s->add("slowTextureLevel", &compatibility.slowTextureLevel, hack);
    //: hardwarehack.shaders: false turns GPU programs off for this driver.
    s->add("shaders", &compatibility.shaders, hack);
    //: hardwarehack.<mixer1_hardware_vp|mixer2_hardware_vp|mixer3_hardware_vp>: the vertex program files of
    //:   multitexturing with 1, 2 or 3 layers.
    s->add("mixer1_hardware_vp", &compatibility.mixer1_hardware_vp, hack);
    s->add("mixer2_hardware_vp", &compatibility.mixer2_hardware_vp, hack);
    s->add("mixer3_hardware_vp", &compatibility.mixer3_hardware_vp, hack);
    //: hardwarehack.<mixer1_fp|mixer2_fp|mixer3_fp>: the fragment program files of multitexturing with 1, 2 or 3
    //:   layers.
    s->add("mixer1_fp", &compatibility.mixer1_fp, hack);
    s->add("mixer2_fp", &compatibility.mixer2_fp, hack);
    s->add("mixer3_fp", &compatibility.mixer3_fp, hack);
    return true;
}
