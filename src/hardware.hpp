#pragma once

// What the graphics driver offers and which GPU programs suit it. Scripts see
// the flags as the Lua table hardware and the compatibility choice as
// hardwarehack; the renderer, the texture code and the sound loader read them.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "os.h"

class LuaType;

// The choice taken from the compatibility table: GPU program files of the
// material mixer and two switches.
struct Compatibility {
    // Texture-level changes reload every level image instead of moving each
    // texture's base mipmap level.
    bool slowTextureLevel = false;
    // False withdraws the GPU-program flags after probing.
    bool shaders = false;
    String mixer1_hardware_vp;
    String mixer2_hardware_vp;
    String mixer3_hardware_vp;
    String mixer1_fp;
    String mixer2_fp;
    String mixer3_fp;
};

class Hardware {
public:
    // The driver's extension string, not copied.
    const char* extensions = nullptr;
    // The record of the Lua table hardware.
    LuaType* luaTable = nullptr;
    Compatibility compatibility;
    bool fragmentProgram = false;
    bool vertexProgram = false;
    bool shaderObjects = false;
    // Sound output started; start-up stores the audio start's result here.
    bool audio = false;
    bool vbo = false;
    // "nvidia", "ati" or "unknown"; empty before probing.
    String vendor;
    // Bytes of texture data created so far; the texture code adds to it.
    double textureMemoryUsed = 0;
    // The largest texture side the driver takes; 0 before probing. Image
    // readers refuse larger images.
    int maxTextureSize = 0;

    // Extension names, separated by blanks, that probing treats as absent,
    // whatever the driver says. Tests use it to reach the fallback paths on
    // drivers that offer everything; init() also adds the names listed in
    // the environment variable ORRERY_HIDE_GL_EXTENSIONS.
    String hiddenExtensions;
    // Where validateScreenMode takes the display's modes from; null means
    // os()->screenModes(). Tests give a fixed list.
    Array<ScreenMode> (*modeSource)() = nullptr;

    Hardware();

    // Probes OpenGL with a current context. False without an extension string
    // or without multitexturing, which the engine cannot run without.
    bool init();
    // Registers the Lua tables hardware and hardwarehack.
    bool scriptInit();
    // Withdraws every optional extension when engine.minimumHardwareDebug is on.
    void minimumDebug();
    // The display mode nearest to the request, from the display's modes now.
    ScreenMode validateScreenMode(int width, int height, int bitDepth);

    bool GetExtensionsString();
    bool isExtensionSupported(const char* name);

    // The compatibility step of probing: finds the leaf of hardware.compatibility
    // for this platform and the driver's texts, logs its path and copies it into
    // hardwarehack. Returns the logged path, or "" when a Lua error stopped the
    // lookup (the console has the message).
    String chooseCompatibility(const String& vendorText, const String& rendererText);

private:
    // The extension test on the driver's string, with the hidden names absent.
    bool supports(const char* name);
};

extern Hardware hardware;

// The extension test: name occurs in extensions followed by a blank or the end.
bool extensionListed(const char* extensions, const char* name);

// The nearest-value rule over values in ascending order (ties go to the lower
// value; the request compares as unsigned, so a negative one is above all).
unsigned int nearestValue(const Array<unsigned int>& ascending, unsigned int request);

// validateScreenMode over a given mode list. With no mode at all the request
// comes back unchanged (refresh rate 0).
ScreenMode nearestScreenMode(const Array<ScreenMode>& modes, int width, int height, int bitDepth);
