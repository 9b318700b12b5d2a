#include "engine.hpp"

#include <time.h>
#include "gl.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Audio.hpp"
#include "DrawMisc.hpp"
#include "DrawPanels.hpp"
#include "GlutMac.hpp"
#include "OrvoMidi.hpp"
#include "ScriptConsole.hpp"
#include "animation.hpp"
#include "blur.hpp"
#include "camera.hpp"
#include "conf.hpp"
#include "developer.hpp"
#include "draw.hpp"
#include "drawTransparent.hpp"
#include "editor.hpp"
#include "framebufferEffect.hpp"
#include "glow.hpp"
#include "hardware.hpp"
#include "imagetools.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "levelTextureLevel.hpp"
#include "mirrorPasses.hpp"
#include "mouseMac.hpp"
#include "mousePicking.hpp"
#include "objects.hpp"
#include "physics.hpp"
#include "reflectiveObjects.hpp"
#include "rift.hpp"
#include "script.hpp"
#include "timeingMac.hpp"
#include "water.hpp"

bool rift = true;
int firstFrameHack = 0;
FrameSleeper frameSleeper = sleepMicroseconds;

namespace {

// Frames run so far, and as many as the idle callback had seen at its last call.
unsigned long framesRun = 0;
unsigned long framesSeenByIdle = 0;

// The levels whose DrawInner is running, innermost last: a mask that leads
// back to one of them would draw it again without end.
Array<Level*> levelsBeingDrawn;

bool beingDrawn(Level* candidate) {
    for (size_t i = 0; i < levelsBeingDrawn.size(); ++i)
        if (levelsBeingDrawn[i] == candidate) return true;
    return false;
}

// The level a mask name names: the last loaded level of that name that is not
// being drawn already; null when there is none.
Level* findMaskLevel(const String& name) {
    Level* found = nullptr;
    for (size_t i = 0; i < loadedLevels.size(); ++i)
        if (loadedLevels[i]->name == name && !beingDrawn(loadedLevels[i])) found = loadedLevels[i];
    return found;
}

// Whether the script defines perframe as a function. The test reads the global table itself,
// so that a script's own global type (or a _G that objects to unknown names) cannot stop it.
bool scriptHasPerframe() {
    lua_State* L = script()->state;
    lua_pushliteral(L, "perframe");
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool defined = lua_isfunction(L, -1);
    lua_pop(L, 1);
    return defined;
}

void headMountedFrame() {
    ovrHmd_BeginFrame(Hmd, 0);
    drawingEye = true;
    for (int slot = 0; slot < 2; ++slot) {
        ovrEyeType eye = Hmd->EyeRenderOrder[slot];
        EyeRenderPose[eye] = ovrHmd_GetEyePose(Hmd, eye);
        level->camera->eye = eye;
        glBindFramebuffer(GL_FRAMEBUFFER, eyeTexBuffer[eye]);
        glViewport(0, 0, recommenedTex0Size.w, recommenedTex0Size.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        level->camera->adjust();
        level->camera->transform();
        sceneRepeat = slot > 0;
        drawLevel();
        sceneRepeat = false;
        glPassCheck("level");
        drawWaterBad();
        drawReflectiveObjectsBad();
        glPassCheck("mirrors");
        drawTransparentLeft();
        glPassCheck("transparent");
        // The second eye draws the overlay again but handles its clicks and
        // steps its fades no more: the first eye did that for the frame.
        overlayRepeat = slot > 0;
        drawPanels();
        overlayRepeat = false;
        glPassCheck("panels");
        drawMouse();
        glPassCheck("cursor");
        console()->draw();
        glPassCheck("console");
    }
    drawingEye = false;
    ovrHmd_EndFrame(Hmd, EyeRenderPose, EyeTexture);
}

// With ORRERY_FRAME_MARK naming a file, the number of every frame drawn is
// written there: a test driving the window from outside waits on it for a
// frame that saw its input where a click or a key of its own would change
// what it tests (a press ends the typing into a name field).
void markFrame() {
    static const char* const path = getenv("ORRERY_FRAME_MARK");
    if (path == nullptr) return;
    if (FILE* file = fopen(path, "w")) {
        fprintf(file, "%lu", framesRun);
        fclose(file);
    }
}

}  // namespace

void Display() {
    ++framesRun;
    if (firstFrameHack == 4) {
        ChangeScreenResolution(conf->requestedWidth, conf->requestedHeight, conf->requestedBitDepth,
                               !conf->requestedWindowed);
        // A full-screen start whose mode was refused goes on in a window, whose resizes count.
        conf->currentWindowed = !glutIsFullscreen;
        firstFrameHack = 5;
    } else if (firstFrameHack <= 3) {
        ++firstFrameHack;
    }

    update();
    // The shown editor holds the camera still here too: only its own views
    // and navigation move it.
    editor.preCamera();
    level->camera->move();
    editor.postCamera();
    glPassCheck("update");

    // Without a device (or a simulated one) the head-mounted path has nothing to draw into.
    if (!rift || Hmd == nullptr) {
        if (rift) riftFollowWindow();
        Draw();
        glutSwapBuffers();
        markFrame();
        return;
    }
    headMountedFrame();
    markFrame();
}

void Animate() {
    // freeglut drops the display callback of a window that is fully covered or
    // minimised, which would stop the script, the sound and the clock with the
    // picture. No frame since the last idle call means that: run it from here.
    if (framesRun == framesSeenByIdle) Display();
    framesSeenByIdle = framesRun;
    glutPostRedisplay();
}

void update() {
    engineTime.startTimer("update");
    engineTime.perFrame();
    mouse.update();
    keyboard.update();
    engineTime.startTimer("audio");
    audio.perFrame();
    engineTime.endTimer("audio", false);
    orvoMidi.perFrame();
    updateTextureLevel();

    if (!conf->paused && !currentlyLoading) {
        if (!editor.isVisible()) {
            engineTime.clearTimer("syncto");
            engineTime.clearTimer("syncfrom");
            engineTime.startTimer("script");
            //: callback.perframe(): called at the start of every frame (not while paused, loading or in the editor),
            //:   after the keyboard and mouse are read and before the level is updated and drawn. An error is shown on
            //:   the console and the game goes on.
            if (scriptHasPerframe()) script()->run("perframe()");
            engineTime.endTimer("script", false);
            level->update();
            animation.perframe();
            physics.perframe();
        } else {
            engineTime.startTimer("script");
            engineTime.endTimer("script", false);
            level->update();
        }
    }

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    engineTime.endTimer("update", false);
}

void Draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!conf->paused) {
        // Scripts called from the drawing keep the current level up to date
        // here (see callFromDrawing).
        currentWhileDrawing = level;
        // Last loaded first, so the first loaded ends on top. The list is read
        // afresh each step: drawing may call scripts that change it.
        for (size_t i = loadedLevels.size(); i-- > 0;) {
            if (i >= loadedLevels.size()) continue;
            level = loadedLevels[i];
            if (level->visible) DrawInner();
        }
        level = currentWhileDrawing;
        currentWhileDrawing = nullptr;
    }

    engineTime.startTimer("overhead");
    engineTime.startTimer("console");
    editor.drawStatus();
    glPassCheck("editor status");
    console()->draw();
    glPassCheck("console");
    // Clear of the editor's right bar, whose first button it would cover.
    developerWatermark(editor.barsShown() ? barDepth : 0);
    glPassCheck("developer overlay");
    engineTime.endTimer("console", false);

    limitFrameRate();
    saveScreenshot();
}

void DrawInner() {
    levelsBeingDrawn.pushBack(level);
    glPassCheck("before the level");
    doMask();
    level->perFrame();
    glPassCheck("mask and background");

    engineTime.startTimer("picking");
    if (conf->pickerOn) doPicking();
    engineTime.endTimer("picking", false);
    glPassCheck("picking");

    editor.preCamera();
    level->camera->adjust();
    level->camera->move();
    editor.postCamera();
    glPassCheck("camera");

    engineTime.endTimer("overhead", false);
    engineTime.startTimer("render");

    const MirrorPassChoice mirrors{conf->quality, conf->reflect, hardware.fragmentProgram,
                                   level->reflectiveObjects.size() > 0};
    drawMirrorsBeforeLevel(mirrors);
    glPassCheck("mirrors before the level");
    drawLevel();
    glPassCheck("level");
    editor.draw();
    glPassCheck("editor");
    drawMirrorsAfterLevel(mirrors);
    glPassCheck("mirrors after the level");

    drawTransparentLeft();
    glPassCheck("transparent");

    drawWidescreenPanel(0);
    glPassCheck("letterbox");
    if (conf->glowPanels) drawPanels();
    glPassCheck("panels");

    engineTime.startTimer("glow");
    if (conf->blurOn) drawBlur();
    glPassCheck("blur");
    if (conf->glowOn) drawGlow();
    glPassCheck("glow");
    if (conf->framebufferEffectOn) drawFramebufferEffect();
    glPassCheck("framebuffer effect");
    engineTime.endTimer("glow", false);

    if (!conf->glowPanels) drawPanels();
    glPassCheck("panels");
    drawMouse();
    glPassCheck("cursor");

    if (!level->maskName.empty()) postDoMask();
    glPassCheck("mask end");
    engineTime.endTimer("render", false);
    levelsBeingDrawn.pop_back();
}

void doMask() {
    if (level->maskName.empty()) return;
    Level* masked = level;
    Level* mask = findMaskLevel(masked->maskName);
    if (mask == nullptr) return;
    level = mask;

    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    DrawInner();

    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // A script called from the mask's drawing may have destroyed the masked level.
    level = levelLoaded(masked) ? masked : currentWhileDrawing;
}

void postDoMask() {
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
}

void sleepMicroseconds(double microseconds) {
    if (!(microseconds > 0)) return;
    double whole = std::floor(microseconds / 1000000.0);
    timespec wait;
    wait.tv_sec = static_cast<time_t>(whole);
    wait.tv_nsec = static_cast<long>((microseconds - whole * 1000000.0) * 1000.0);
    if (wait.tv_nsec > 999999999) wait.tv_nsec = 999999999;
    // A signal cuts the sleep short; sleep on for what is left.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {}
}

void limitFrameRate() {
    if (conf->paused && conf->pauseFps != 0) frameSleeper(engineTime.frameLimitWait(conf->pauseFps));
    if (conf->limitFps != 0) frameSleeper(engineTime.frameLimitWait(conf->limitFps));
    engineTime.frameEnded();
}

void saveScreenshot() {
    if (!conf->screenshotPath.set()) return;
    int width = 0, height = 0;
    windowPixelSize(width, height);
    ImageData image = readFramebuffer(width, height);
    if (image.data) {
        if (!saveImage(conf->screenshotPath, image))
            console()->write("saveframebuffer error: could not write '" + conf->screenshotPath.getRelative() + "'");
    } else
        console()->write(String("saveframebuffer error: no memory for ") + width + " x " + height + " pixels");
    conf->screenshotPath.clear();
}
