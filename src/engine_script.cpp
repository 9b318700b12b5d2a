#include "engine_script.hpp"

#include "GlutMac.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "hardware.hpp"
#include "script.hpp"
#include "timeingMac.hpp"

ScreenResolutionChanger screenResolutionChanger = ChangeScreenResolution;

void applyWindowSettings() {
    script()->syncFrom(nullptr);
    Conf& c = *conf;
    if (c.currentWidth == c.requestedWidth && c.currentHeight == c.requestedHeight &&
        c.currentBitDepth == c.requestedBitDepth && c.currentWindowed == c.requestedWindowed)
        return;
    int width = c.requestedWidth;
    int height = c.requestedHeight;
    int bitDepth = c.requestedBitDepth;
    if (!c.requestedWindowed) {
        ScreenMode mode = hardware.validateScreenMode(width, height, bitDepth);
        width = (int)mode.width;
        height = (int)mode.height;
        bitDepth = (int)mode.bitDepth;
    }
    width = windowSide(width);
    height = windowSide(height);
    screenResolutionChanger(width, height, bitDepth, !c.requestedWindowed);
    // The current values are what the window gets; the requested ones keep what the script wrote.
    c.currentWidth = width;
    c.currentHeight = height;
    c.currentBitDepth = bitDepth;
    c.currentWindowed = c.requestedWindowed;
}

namespace {

int luaReloadScript(lua_State* L) {
    script()->getArgs(L);
    script()->reload();
    return 0;
}

int luaPause(lua_State* L) {
    script()->getArgs(L);
    conf->paused = true;
    return 0;
}

int luaResume(lua_State* L) {
    script()->getArgs(L);
    conf->paused = false;
    return 0;
}

int luaLeakDump(lua_State* L) {
    script()->getArgs(L);
    return 0;
}

int luaSync(lua_State* L) {
    script()->getArgs(L);
    script()->syncFrom(nullptr);
    script()->syncTo(nullptr);
    return 0;
}

int luaDisableSync(lua_State* L) {
    script()->getArgs(L);
    script()->disableSync();
    return 0;
}

int luaEnableSync(lua_State* L) {
    script()->getArgs(L);
    script()->enableSync();
    return 0;
}

int luaSyncTo(lua_State* L) {
    script()->getArgs(L);
    script()->syncTo(nullptr);
    return 0;
}

int luaSyncFrom(lua_State* L) {
    script()->getArgs(L);
    script()->syncFrom(nullptr);
    return 0;
}

// The picture is taken by the plain frame at its end; here it is only asked for.
int luaSaveFramebuffer(lua_State* L) {
    LuaArgs args = script()->getArgs(L);
    if (args.size() != 1 || args[0].type != LuaType::STRING) {
        console()->write("saveframebuffer args error");
        return 0;
    }
    conf->screenshotPath.setRelative(args[0].text);
    return 0;
}

int luaWindowApply(lua_State* L) {
    script()->getArgs(L);
    applyWindowSettings();
    return 0;
}

void addVector(Script* s, const char* name, float* x, float* y, float* z, float* w, LuaType* parent) {
    LuaType* t = s->add(name, parent);
    s->add("x", x, t);
    s->add("y", y, t);
    if (z) s->add("z", z, t);
    if (w) s->add("w", w, t);
}

// engine.*: the engine's own functions and its general settings.
void addEngineEntries(Script* s, Conf& c, LuaType* engine) {
    s->add("reloadScript", luaReloadScript, engine);
    s->add("pause", luaPause, engine);
    s->add("resume", luaResume, engine);
    s->add("leakDump", luaLeakDump, engine);
    s->add("sync", luaSync, engine);
    s->add("disableSync", luaDisableSync, engine);
    s->add("enableSync", luaEnableSync, engine);
    s->add("syncTo", luaSyncTo, engine);
    s->add("edition", &c.edition, engine);
    s->add("version", &c.version, engine);
    s->add("developer", &c.developer, engine);
    s->add("syncFrom", luaSyncFrom, engine);
    s->add("title", &c.title, engine);
    s->add("minimumHardwareDebug", &c.minimumHardwareDebug, engine);
    s->add("sceneGraph", &c.sceneGraph, engine);
    s->add("drawbbDistance", &c.drawbbDistance, engine);
    s->add("drawbbSolo", &c.drawbbSolo, engine);
    s->add("frustumDebug", &c.frustumDebug, engine);
    s->add("optimize", &c.optimize, engine);
    s->add("logDroppedFrames", &c.logDroppedFrames, engine);
    s->add("loadProgressive", &c.loadProgressive, engine);
    s->add("saveFramebuffer", luaSaveFramebuffer, engine);
    s->add("frame", &engineTime.frame, engine);
}

// engine.*: the renderer's settings and the window's.
void addRendererEntries(Script* s, Conf& c, LuaType* engine) {
    // One setting under two names: engine.water and engine.renderer.quality.
    LuaType* renderer = s->add("renderer", engine);
    s->add("quality", &c.quality, renderer);
    s->add("pipeline", &c.pipeline, renderer);
    s->add("displacement", &c.displacement, engine);
    s->add("water", &c.quality, engine);
    s->add("reflect", &c.reflect, engine);
    s->add("environmentMaps", &c.environmentMaps, engine);
    s->add("wireframe", &c.wireframe, engine);
    s->add("drawbb", &c.drawbb, engine);
    s->add("drawImplicit", &c.drawImplicit, engine);
    s->add("normals", &c.normals, engine);
    s->add("normalsSolo", &c.normalsSolo, engine);
    s->add("textureLevel", &c.textureLevel, engine);
    s->add("pauseFps", &c.pauseFps, engine);
    s->add("limitFps", &c.limitFps, engine);

    LuaType* widescreen = s->add("widescreen", engine);
    s->add("on", &c.widescreenOn, widescreen);
    s->add("ratio", &c.widescreenRatio, widescreen);

    LuaType* window = s->add("window", engine);
    s->add("apply", luaWindowApply, window);
    s->add("windowed", &c.requestedWindowed, window);
    LuaType* size = s->add("size", window);
    s->add("x", &c.requestedWidth, size);
    s->add("y", &c.requestedHeight, size);
    s->add("bitDepth", &c.requestedBitDepth, window);
}

// engine.*: the post effects: glow, screen blur and the script's framebuffer effect.
void addPostEffectEntries(Script* s, Conf& c, LuaType* engine) {
    LuaType* glow = s->add("glow", engine);
    s->add("on", &c.glowOn, glow);
    s->add("exposure", &c.glowExposure, glow);
    s->add("size", &c.glowSize, glow);
    s->add("samples", &c.glowSamples, glow);
    s->add("alpha", &c.glowAlpha, glow);
    s->add("panels", &c.glowPanels, glow);

    LuaType* blur = s->add("blur", engine);
    s->add("on", &c.blurOn, blur);
    s->add("size", &c.blurSize, blur);
    s->add("alpha", &c.blurAlpha, blur);

    LuaType* effect = s->add("framebufferEffect", engine);
    s->add("on", &c.framebufferEffectOn, effect);
    s->add("fragmentProgram", &c.framebufferEffectProgram, effect);
    String* layers[6] = {&c.framebufferEffectLayer1, &c.framebufferEffectLayer2, &c.framebufferEffectLayer3,
                         &c.framebufferEffectLayer4, &c.framebufferEffectLayer5, &c.framebufferEffectLayer6};
    for (int i = 0; i < 6; i++) s->add("layer" + String(i + 1), layers[i], effect);
    FloatVector4d* parameters[5] = {&c.framebufferEffectParameter0, &c.framebufferEffectParameter1,
                                    &c.framebufferEffectParameter2, &c.framebufferEffectParameter3,
                                    &c.framebufferEffectParameter4};
    for (int i = 0; i < 5; i++) {
        FloatVector4d& p = *parameters[i];
        addVector(s, ("parameter" + String(i)).c_str(), &p.x, &p.y, &p.z, &p.w, effect);
    }
}

// engine.*: the sun, the picker and the head-mounted display.
void addSceneEntries(Script* s, Conf& c, LuaType* engine) {
    LuaType* sun = s->add("sun", engine);
    addVector(s, "pos", &c.sunPos.x, &c.sunPos.y, &c.sunPos.z, nullptr, sun);
    LuaType* color = s->add("color", sun);
    s->add("r", &c.sunColor.r, color);
    s->add("g", &c.sunColor.g, color);
    s->add("b", &c.sunColor.b, color);
    s->add("a", &c.sunColor.a, color);

    LuaType* picker = s->add("picker", engine);
    addVector(s, "pos", &c.pickerPos.x, &c.pickerPos.y, nullptr, nullptr, picker);
    addVector(s, "scale", &c.pickerScale.x, &c.pickerScale.y, nullptr, nullptr, picker);
    LuaType* clip = s->add("clip", picker);
    s->add("near", &c.pickerClipNear, clip);
    s->add("far", &c.pickerClipFar, clip);
    s->add("draw", &c.pickerDraw, picker);
    s->add("on", &c.pickerOn, picker);

    LuaType* rift = s->add("rift", engine);
    s->add("ipd", &c.riftIpd, rift);
    s->add("scale", &c.riftScale, rift);
    s->add("extraHeight", &c.riftExtraHeight, rift);
}

}  // namespace

bool Engine::init() {
    Script* s = script();
    Conf& c = *conf;

    s->add("time", &engineTime.timeScale);
    s->add("fps", &engineTime.fps);
    s->add("frameTime", &engineTime.frameTime);

    LuaType* engine = s->add("engine");
    addEngineEntries(s, c, engine);
    addRendererEntries(s, c, engine);
    addPostEffectEntries(s, c, engine);
    addSceneEntries(s, c, engine);
    return true;
}
