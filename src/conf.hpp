#pragma once

#include "HelperLibString.hpp"
#include "Types.hpp"
#include "os.h"

// The engine settings. There is no settings file: these defaults hold until a script changes them through
// the Lua table engine, which binds most fields live (the Lua name is noted where it differs).
class Conf {
public:
    // Texture level last applied to the textures; see the change tracking below.
    int appliedTextureLevel = 0;
    // Pending screenshot: set by engine.saveFramebuffer, saved and cleared by the plain frame.
    Path screenshotPath;

    // Window values in use (viewport, screenshot size) and those wanted by scripts (engine.window).
    int currentWidth = 1024;
    int currentHeight = 768;
    int requestedWidth = 1024;  // window.size.x
    int requestedHeight = 768;  // window.size.y
    int currentBitDepth = 32;
    int requestedBitDepth = 32;  // window.bitDepth

    FloatVector3d sunPos;  // sun.pos
    Color sunColor;        // sun.color, opaque white

    bool logDroppedFrames = true;
    bool currentWindowed = true;
    bool requestedWindowed = true;  // window.windowed
    bool wireframe = false;

    bool widescreenOn = true;              // widescreen.on
    float widescreenRatio = 16.0f / 9.0f;  // widescreen.ratio

    bool glowOn = true;  // glow.on
    float glowExposure = 5.0f;
    float glowSize = 1.0f;
    float glowSamples = 1.0f;
    float glowAlpha = 1.0f;
    bool glowPanels = false;  // 2D panels drawn before the post effects

    bool blurOn = false;  // blur.on
    float blurSize = 1.0f;
    float blurAlpha = 1.0f;

    bool framebufferEffectOn = false;                // framebufferEffect.on
    String framebufferEffectProgram;                 // framebufferEffect.fragmentProgram
    String framebufferEffectLayer0 = "framebuffer";  // not bound to Lua
    String framebufferEffectLayer1;
    String framebufferEffectLayer2;
    String framebufferEffectLayer3;
    String framebufferEffectLayer4;
    String framebufferEffectLayer5;
    String framebufferEffectLayer6;
    // Program parameters; Lua binds parameter0 to parameter4.
    FloatVector4d framebufferEffectParameter0;
    FloatVector4d framebufferEffectParameter1;
    FloatVector4d framebufferEffectParameter2;
    FloatVector4d framebufferEffectParameter3;
    FloatVector4d framebufferEffectParameter4;
    FloatVector4d framebufferEffectParameter5;

    bool sceneGraph = true;
    bool normals = false;
    bool drawImplicit = false;
    bool drawbb = false;
    float drawbbDistance = 0.0f;
    String drawbbSolo;
    String normalsSolo;

    String quality = "best";  // renderer.quality and water: one value under two names
    String reflect = "best";
    String environmentMaps = "best";
    String optimize = "modern";
    String pipeline = "static";  // renderer.pipeline
    bool displacement = true;

    bool paused = false;     // set by engine.pause and engine.resume
    float pauseFps = 10.0f;  // frame limit while paused; 0 = none
    float limitFps = 0.0f;   // frame limit; 0 = none
    bool minimumHardwareDebug = false;

    String scriptFile;  // the start script, "main.lua" in game mode
    bool editorMode = false;
    String title = "3d Application";
    bool frustumDebug = false;

    bool pickerOn = false;                    // picker.on
    float pickerClipNear = 0.0f;              // picker.clip.near
    float pickerClipFar = 80.0f;              // picker.clip.far
    FloatVector2d pickerPos;                  // picker.pos
    FloatVector2d pickerScale{10.0f, 10.0f};  // picker.scale
    String pickerDraw;                        // picker.draw

    String edition;
    bool developer = true;
    String version = "2.7.5";
    bool loadProgressive = true;
    int textureLevel = 0;  // wanted texture level

    float riftIpd = 0.5f;          // rift.ipd
    float riftScale = 20.0f;       // rift.scale
    float riftExtraHeight = 0.0f;  // rift.extraHeight

    // Set by the head-mounted-display set-up; read by the 2D panel pass.
    float eyeTextureWidth = 0.0f;
    float eyeTextureHeight = 0.0f;

    // Texture-level change tracking for the texture code and the level loader.
    bool textureLevelChanged() const;
    void resetTextureLevel();         // after the level was applied
    void forceTextureLevelChanged();  // after a level load: any non-zero level reads as changed

    // There is no settings file; both succeed without doing anything.
    bool load();
    bool save();
};

// The one settings record, created by main before anything else.
extern Conf* conf;
