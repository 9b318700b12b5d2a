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
    // A full-screen switch that was refused leaves a window, whose resizes count.
    c.currentWindowed = !glutIsFullscreen;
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
    // A path with a zero byte would be written under the name before it, a file the script did not name.
    const bool cut = holdsZeroByte(L, 1);
    LuaArgs args = script()->getArgs(L);
    if (args.size() != 1 || args[0].type != LuaType::STRING || cut) {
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
    //: engine.reloadScript(): runs main.lua again in the same Lua state: its globals are defined anew, bindings and the
    //:   level stay; errors go to the console. Returns nothing.
    s->add("reloadScript", luaReloadScript, engine);
    //: engine.pause(): pauses the game: perframe(), the level's update, animation and physics stop and the levels are
    //:   no longer drawn (the console still is); frames are limited to engine.pauseFps. Returns nothing.
    s->add("pause", luaPause, engine);
    //: engine.resume(): ends a pause (engine.pause, or ctrl-p in the console). Returns nothing.
    s->add("resume", luaResume, engine);
    //: engine.leakDump(): does nothing (kept for scripts that call it).
    s->add("leakDump", luaLeakDump, engine);
    //: engine.sync(): does nothing: bound fields are always current (kept for scripts that call it).
    s->add("sync", luaSync, engine);
    //: engine.disableSync(): clears a switch nothing reads (kept for scripts that call it).
    s->add("disableSync", luaDisableSync, engine);
    //: engine.enableSync(): sets a switch nothing reads (kept for scripts that call it).
    s->add("enableSync", luaEnableSync, engine);
    //: engine.syncTo(): does nothing (kept for scripts that call it).
    s->add("syncTo", luaSyncTo, engine);
    //: engine.edition: a free text for the game's own use; nothing in the engine reads it. Default "".
    s->add("edition", &c.edition, engine);
    //: engine.version: the engine's version text, "2.7.5".
    s->add("version", &c.version, engine);
    //: engine.developer: a switch for the game's own use; nothing in the engine reads it. Default true.
    s->add("developer", &c.developer, engine);
    //: engine.syncFrom(): does nothing (kept for scripts that call it).
    s->add("syncFrom", luaSyncFrom, engine);
    //: engine.title: the window's title, read when the window opens (set it in main.lua's top level, not in main()).
    //:   Default "3d Application".
    s->add("title", &c.title, engine);
    //: engine.minimumHardwareDebug: true (set before main() runs) turns off GPU programs and vertex buffers, to see the
    //:   game on the least hardware it supports. Default false.
    s->add("minimumHardwareDebug", &c.minimumHardwareDebug, engine);
    //: engine.sceneGraph: the "modern" and "vbo" paths draw moving meshes through the scene graph (children follow
    //:   their parents) when true, else each by its own transform, nearest first. Default true.
    s->add("sceneGraph", &c.sceneGraph, engine);
    //: engine.drawbbDistance: with engine.drawbb, boxes of meshes this far from the camera or farther are not drawn;
    //:   world units, 0 for no limit. Default 0.
    s->add("drawbbDistance", &c.drawbbDistance, engine);
    //: engine.drawbbSolo: with engine.drawbb, the name of the one mesh whose box is drawn; "" for all. Default "".
    s->add("drawbbSolo", &c.drawbbSolo, engine);
    //: engine.frustumDebug: draws the camera's view volume (the culling planes) for debugging. Default false.
    s->add("frustumDebug", &c.frustumDebug, engine);
    //: engine.optimize: how meshes are drawn: "modern" (culled display lists), "vbo" (vertex buffers), "list" (one
    //:   display list for the static meshes) or "none" (immediate); any other text draws no mesh. Default "modern".
    s->add("optimize", &c.optimize, engine);
    //: engine.logDroppedFrames: writes "DROPPEDFRAME" to the console when a frame takes over a second (also on the
    //:   first frame). Default true.
    s->add("logDroppedFrames", &c.logDroppedFrames, engine);
    //: engine.loadProgressive: while level.load runs, calls the game's loadProgress(fraction) and draws the 2D panels
    //:   every few steps, so a loading screen can show progress. Default true.
    s->add("loadProgressive", &c.loadProgressive, engine);
    //: engine.saveFramebuffer(path): asks for a screenshot of this frame, written at the frame's end to path (string,
    //:   relative to the resource folder; ".bmp" or ".tga"). Returns nothing. The head-mounted path
    //:   (ORRERY_HMD=simulate) writes none: the request waits for a plain frame.
    s->add("saveFramebuffer", luaSaveFramebuffer, engine);
    //: engine.frame: frames run since the start, counting from 1 in the first frame.
    s->add("frame", &engineTime.frame, engine);
}

// engine.*: the renderer's settings and the window's.
void addRendererEntries(Script* s, Conf& c, LuaType* engine) {
    // One setting under two names: engine.water and engine.renderer.quality.
    //: engine.renderer: two renderer choices.
    LuaType* renderer = s->add("renderer", engine);
    //: engine.renderer.quality: the same setting as engine.water (one value under two names). Default "best".
    s->add("quality", &c.quality, renderer);
    //: engine.renderer.pipeline: a text nothing in the engine reads. Default "static".
    s->add("pipeline", &c.pipeline, renderer);
    //: engine.displacement: materials with a displacement map draw it (needs fragment programs). Default true.
    s->add("displacement", &c.displacement, engine);
    //: engine.water: how water and its reflection are drawn: "best" (a reflection pass, with fragment programs), "good"
    //:   or "bad" (a plain surface). Default "best".
    s->add("water", &c.quality, engine);
    //: engine.reflect: how reflective meshes are drawn: "best" (a mirror pass, with fragment programs) or "bad" (a
    //:   cheaper look); any other text draws no reflection. Default "best".
    s->add("reflect", &c.reflect, engine);
    //: engine.environmentMaps: "none" turns off the environment maps of materials; any other text keeps them. Default
    //:   "best".
    s->add("environmentMaps", &c.environmentMaps, engine);
    //: engine.wireframe: a switch nothing in the engine reads. Default false.
    s->add("wireframe", &c.wireframe, engine);
    //: engine.drawbb: draws the meshes' bounding boxes (see drawbbDistance, drawbbSolo). Default false.
    s->add("drawbb", &c.drawbb, engine);
    //: engine.drawImplicit: draws the elements without a surface (nulls, curves, chain joints). Default false.
    s->add("drawImplicit", &c.drawImplicit, engine);
    //: engine.normals: draws the meshes' vertex normals (see normalsSolo). Default false.
    s->add("normals", &c.normals, engine);
    //: engine.normalsSolo: with engine.normals, the name of the one mesh whose normals are drawn; "" for all. Default
    //:   "".
    s->add("normalsSolo", &c.normalsSolo, engine);
    //: engine.textureLevel: texture quality: level L shows every level texture at 1/2^L of its size (0 is full size); a
    //:   change applies from the next frame. Default 0.
    s->add("textureLevel", &c.textureLevel, engine);
    //: engine.pauseFps: the frame limit while paused, frames per second; 0 for none. Default 10.
    s->add("pauseFps", &c.pauseFps, engine);
    //: engine.limitFps: the frame limit, frames per second: each frame waits for what remains of 1/limitFps seconds; 0
    //:   for none (frames run as fast as they can). Default 0.
    s->add("limitFps", &c.limitFps, engine);

    //: engine.widescreen: black bars that keep the picture at one aspect ratio whatever the window's shape.
    LuaType* widescreen = s->add("widescreen", engine);
    //: engine.widescreen.on: draws the bars (top and bottom, or left and right) over the picture: the 3D view is
    //:   drawn as for the whole window, and the bars hide its edges. Default true: a 4:3 window shows bars above and
    //:   below; set false to fill the window. The shown editor's view has no bars: it reaches the editor's own.
    s->add("on", &c.widescreenOn, widescreen);
    //: engine.widescreen.ratio: the picture's width divided by its height. Default 1.78 (16/9).
    s->add("ratio", &c.widescreenRatio, widescreen);

    //: engine.window: the window that scripts ask for; main.lua's top level sets it before the window opens, later
    //:   changes take effect with engine.window.apply().
    LuaType* window = s->add("window", engine);
    //: engine.window.apply(): gives the window the size, mode and depth asked for now (full screen takes the nearest
    //:   display mode); nothing happens when they are what the window has. Returns nothing.
    s->add("apply", luaWindowApply, window);
    //: engine.window.windowed: a window (true) or full screen (false). Default true.
    s->add("windowed", &c.requestedWindowed, window);
    //: engine.window.size: the window's size in pixels; default 1024 × 768. Resizing the window writes it.
    LuaType* size = s->add("size", window);
    s->add("x", &c.requestedWidth, size);
    s->add("y", &c.requestedHeight, size);
    //: engine.window.bitDepth: bits per pixel of a full-screen mode. Default 32.
    s->add("bitDepth", &c.requestedBitDepth, window);
}

// engine.*: the post effects: glow, screen blur and the script's framebuffer effect.
void addPostEffectEntries(Script* s, Conf& c, LuaType* engine) {
    //: engine.glow: the glow post effect: bright parts of the picture bleed light (needs fragment programs).
    LuaType* glow = s->add("glow", engine);
    //: engine.glow.on: runs the glow every frame. Default true (false in the editor).
    s->add("on", &c.glowOn, glow);
    //: engine.glow.exposure: how strongly the blurred copy is added: the mix weight is 1 / (exposure + 1); 0 or less
    //:   turns the glow off. Default 5.
    s->add("exposure", &c.glowExposure, glow);
    //: engine.glow.size: the blur's radius, relative (1 is the usual). Default 1.
    s->add("size", &c.glowSize, glow);
    //: engine.glow.samples: a value the glow does not read. Default 1.
    s->add("samples", &c.glowSamples, glow);
    //: engine.glow.alpha: a value the glow does not read. Default 1.
    s->add("alpha", &c.glowAlpha, glow);
    //: engine.glow.panels: true draws the 2D panels before the post effects, so they glow too. Default false.
    s->add("panels", &c.glowPanels, glow);

    //: engine.blur: a blur of the whole picture (needs fragment programs).
    LuaType* blur = s->add("blur", engine);
    //: engine.blur.on: runs the blur every frame. Default false.
    s->add("on", &c.blurOn, blur);
    //: engine.blur.size: the blur's radius, relative (1 is the usual). Default 1.
    s->add("size", &c.blurSize, blur);
    //: engine.blur.alpha: how much of the blurred copy is mixed in, 0 to 1; 0 or less turns the blur off. Default 1.
    s->add("alpha", &c.blurAlpha, blur);

    //: engine.framebufferEffect: the game's own post effect: a fragment program run over the finished picture, with up
    //:   to five textures and five parameter vectors (needs fragment programs).
    LuaType* effect = s->add("framebufferEffect", engine);
    //: engine.framebufferEffect.on: runs the effect every frame. Default false.
    s->add("on", &c.framebufferEffectOn, effect);
    //: engine.framebufferEffect.fragmentProgram: the program's file, relative to the resource folder; read once, with
    //:   the layers, the first time the effect runs. "" redraws the picture unchanged. Default "".
    s->add("fragmentProgram", &c.framebufferEffectProgram, effect);
    String* layers[6] = {&c.framebufferEffectLayer1, &c.framebufferEffectLayer2, &c.framebufferEffectLayer3,
                         &c.framebufferEffectLayer4, &c.framebufferEffectLayer5, &c.framebufferEffectLayer6};
    //: engine.framebufferEffect.<layer1|layer2|layer3|layer4|layer5>: image files bound to texture units 1 to 5 of the
    //:   program ("" leaves the unit off); the picture itself is on unit 0. Default "".
    //: engine.framebufferEffect.layer6: a file name nothing loads. Default "".
    for (int i = 0; i < 6; i++) s->add("layer" + String(i + 1), layers[i], effect);
    FloatVector4d* parameters[5] = {&c.framebufferEffectParameter0, &c.framebufferEffectParameter1,
                                    &c.framebufferEffectParameter2, &c.framebufferEffectParameter3,
                                    &c.framebufferEffectParameter4};
    for (int i = 0; i < 5; i++) {
        //: engine.framebufferEffect.<parameter0|parameter1|parameter2|parameter3|parameter4>: the program's local
        //:   parameters 0 to 4, set every frame. Default 0, 0, 0, 0.
        FloatVector4d& p = *parameters[i];
        addVector(s, ("parameter" + String(i)).c_str(), &p.x, &p.y, &p.z, &p.w, effect);
    }
}

// engine.*: the sun, the picker and the head-mounted display.
void addSceneEntries(Script* s, Conf& c, LuaType* engine) {
    //: engine.sun: the sun, a directional light that lit materials receive besides the level's lights.
    LuaType* sun = s->add("sun", engine);
    //: engine.sun.pos: the direction the sunlight comes from (a point at infinity). Default 0, 0, 0.
    addVector(s, "pos", &c.sunPos.x, &c.sunPos.y, &c.sunPos.z, nullptr, sun);
    //: engine.sun.color: the sunlight's colour. Default 1, 1, 1, 1.
    LuaType* color = s->add("color", sun);
    s->add("r", &c.sunColor.r, color);
    s->add("g", &c.sunColor.g, color);
    s->add("b", &c.sunColor.b, color);
    s->add("a", &c.sunColor.a, color);

    //: engine.picker: clicks on meshes: with on true and draw "nonstatic", a left click on a moving (nonstatic) mesh
    //:   that has a script name calls the global function of that name with "mouseLDown" (How to: a click).
    LuaType* picker = s->add("picker", engine);
    //: engine.picker.pos: the point to pick at, window pixels with y negative downward, as mouse.pos: copy mouse.pos
    //:   here every frame. Default 0, 0.
    addVector(s, "pos", &c.pickerPos.x, &c.pickerPos.y, nullptr, nullptr, picker);
    //: engine.picker.scale: a value picking does not read. Default 10, 10.
    addVector(s, "scale", &c.pickerScale.x, &c.pickerScale.y, nullptr, nullptr, picker);
    //: engine.picker.clip: the range of distances from the camera in which a hit counts.
    LuaType* clip = s->add("clip", picker);
    //: engine.picker.clip.near: hits must be farther than this; world units. Default 0.
    s->add("near", &c.pickerClipNear, clip);
    //: engine.picker.clip.far: hits must be nearer than this; world units. Default 80.
    s->add("far", &c.pickerClipFar, clip);
    //: engine.picker.draw: picking runs only when this is "nonstatic". Default "".
    s->add("draw", &c.pickerDraw, picker);
    //: engine.picker.on: picking runs in frames with a left press or release. Default false.
    s->add("on", &c.pickerOn, picker);

    //: engine.rift: tuning of the head-mounted display's view.
    LuaType* rift = s->add("rift", engine);
    //: engine.rift.ipd: half the distance between the eyes' views, world units; the window shows the first eye's view,
    //:   so the picture is drawn from this far left of camera.pos. Default 0.5 (set 0 to look from camera.pos itself).
    s->add("ipd", &c.riftIpd, rift);
    //: engine.rift.scale: world units per metre of head movement. Default 20.
    s->add("scale", &c.riftScale, rift);
    //: engine.rift.extraHeight: added to the camera's height for the headset's view; world units. Default 0.
    s->add("extraHeight", &c.riftExtraHeight, rift);
}

}  // namespace

bool Engine::init() {
    Script* s = script();
    Conf& c = *conf;

    //: time: the movement factor of this frame: 60 / fps, so a step of speed × time per frame moves at the same pace
    //:   at any frame rate; about 1 at 60 frames a second. 1 before the first frame (in main()), then 60 in the
    //:   frames before the rate is first measured (while fps is 0).
    s->add("time", &engineTime.timeScale);
    //: fps: frames per second: the frames of the last measuring window (a quarter to one second) times 4, so it moves
    //:   in steps of 4; 0 until the first window closes.
    s->add("fps", &engineTime.fps);
    //: frameTime: seconds since the clock's current measuring window began: it grows within each window of up to a
    //:   second and falls back when the next begins (not the duration of one frame).
    s->add("frameTime", &engineTime.frameTime);

    //: engine: the engine's settings, bound live: a new value takes effect from the next frame that reads it.
    LuaType* engine = s->add("engine");
    addEngineEntries(s, c, engine);
    addRendererEntries(s, c, engine);
    addPostEffectEntries(s, c, engine);
    addSceneEntries(s, c, engine);
    return true;
}
