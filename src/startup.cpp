#include "startup.hpp"

#include "gl.hpp"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "Audio.hpp"
#include "CloseRequests.hpp"
#include "DrawMaterials.hpp"
#include "GlutMac.hpp"
#include "Log.hpp"
#include "LuaGl.hpp"
#include "OrvoMidi.hpp"
#include "ResourceFolder.hpp"
#include "SceneGraph.hpp"
#include "StringFunctions.hpp"
#include "Text.hpp"
#include "animation.hpp"
#include "blur.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorQuit.hpp"
#include "engine.hpp"
#include "engine_script.hpp"
#include "glow.hpp"
#include "hardware.hpp"
#include "imagetools.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "lightmap.hpp"
#include "md5_script.hpp"
#include "mouseMac.hpp"
#include "os_script.hpp"
#include "physics.hpp"
#include "reflectiveObjects.hpp"
#include "rift.hpp"
#include "script.hpp"
#include "shader.hpp"
#include "texture.hpp"
#include "water.hpp"
#include "water_script.hpp"

namespace {

// One start-up step: what it runs, the main-log line of its success and the
// alert of its failure (none: the step writes no success line).
struct Step {
    bool (*run)();
    const char* success;
    const char* failure;
};

// Runs the steps in order; the first failure shows its alert and stops them.
bool runSteps(const Step* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!steps[i].run()) {
            os()->error(steps[i].failure);
            return false;
        }
        if (steps[i].success != nullptr) logs()[logMain].write(steps[i].success);
    }
    return true;
}

const Step registrations[] = {
    {[] { return Engine::init(); }, "engine init success", "error: could not init engine"},
    {[] { return level->scriptInit(false); }, "level init success", "script error: could not init level"},
    {[] { return waterScriptInit(); }, "water init success", "water script error: init error"},
    {[] { return audio.scriptInit(); }, "audio init success", "audio script error: init error"},
    {[] { return Shader::scriptInit(); }, "shader init success", "shader script error: init error"},
    {[] { return Lightmap::scriptInit(); }, "lightmap init success", "lightmap script error: init error"},
    {[] { return mouse.scriptInit(); }, "mouse init success", "mouse script error: init error"},
    {[] { return Texture::scriptInit(); }, "textureLibrary init success", "textureLibrary script error: init error"},
    {[] { return keyboard.scriptInit(); }, "keyboard init success", "keyboard script error: init error"},
    {[] { return hardware.scriptInit(); }, "hardware init success", "hardware script error: init error"},
    {[] { return SceneGraph::scriptInit(); }, "scene graph init success", "scene graph script error: init error"},
    {[] { return editor.scriptInit(); }, "editor init success", "editor script error: init error"},
    {[] { return Text::scriptInit(); }, "text init success", "text script error: init error"},
    {[] { return animation.scriptInit(); }, "animation init success", "animation script error: init error"},
    {[] { return MaterialControl::scriptInit(); }, "material init success", "material script error: init error"},
    {[] { return LuaGl::scriptInit(); }, "LuaGl init success", "LuaGl script error: init error"},
    {[] { return orvoMidi.scriptInit(); }, "MIDI init success", "MIDI script error: init error"},
    {[] { return osScriptInit(); }, nullptr, "os script error: init error"},
    {[] { return imageToolsScriptInit(); }, "image tools init success", "image tools script error: init error"},
    {[] { return md5ScriptInit(); }, "md5 init success", "md5 script error: init error"},
};

// The subsystem initialisers after audio and MIDI, each of which stops the start when it fails.
const Step initialisers[] = {
    {[] { return physics.init() == 1; }, "physics init success", "physics error: init error"},
    {[] { return waterInit(); }, "water init success", "water error: init error"},
    {[] { return reflectiveObjectsInit(); }, "reflective Objects init success", "reflective Objects error: init error"},
    {[] { return editor.init(); }, "editor init success", "editor error: init error"},
    {[] { return glowInit(); }, "glow init success", "glow error: init error"},
    {[] { return blurInit(); }, "blur init success", "blur error: init error"},
    {[] { return drawInit(); }, "draw init success", "draw init error"},
};

void openGlDefaults() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
    glClearDepth(1.0f);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

}  // namespace

void readCommandLine(int argc, char** argv, Conf& settings) {
    bool widthFollows = false;
    bool heightFollows = false;
    for (int i = 0; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        String argument(argv[i]);
        if (argument == "-w") {
            widthFollows = true;
        } else if (argument == "-h") {
            heightFollows = true;
        } else if (argument == "-fullscreen") {
            settings.currentWindowed = false;
        } else if (heightFollows) {
            settings.currentHeight = stringFunctions.toInt(argument);
            heightFollows = false;
        } else if (widthFollows) {
            settings.currentWidth = stringFunctions.toInt(argument);
            widthFollows = false;
        }
    }
}

bool scriptInit() {
    logs()[logMain].write("START SCRIPT INIT");
    if (!runSteps(registrations, sizeof(registrations) / sizeof(registrations[0]))) return false;

    if (conf->editorMode) {
        script()->run("function main() end");
        return true;
    }
    if (!script()->runFile(Path(conf->scriptFile))) {
        os()->error("script error: init error");
        return false;
    }
    logs()[logMain].write("user script load success");
    return true;
}

bool EarlyInitialize() {
    if (!scriptInit()) {
        os()->error("script init error");
        return false;
    }
    logs()[logMain].write("script init success");
    hardware.minimumDebug();
    return true;
}

bool Initialize() {
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    openGlDefaults();

    if (!hardware.init()) {
        os()->error("hardware error: init error");
        return false;
    }
    logs()[logMain].write("hardware init success");
    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);

    if (!text.init()) {
        os()->error("text error: init error");
        return false;
    }
    logs()[logMain].write("text init success");

    // Without sound or MIDI the engine runs on; scripts read hardware.audio.
    hardware.audio = audio.init();
    if (hardware.audio)
        logs()[logMain].write("audio init success");
    else
        logs()[logAudio].write("audio error: init error");
    if (orvoMidi.init())
        logs()[logMain].write("MIDI init success");
    else
        logs()[logAudio].write("MIDI error: init error");

    if (!runSteps(initialisers, sizeof(initialisers) / sizeof(initialisers[0]))) return false;

    //: callback.main(): called once after main.lua has run and the window, sound and renderer are ready: the place to
    //:   load levels and make the scene. A main.lua without it does not start (an alert says so).
    if (!script()->run("main()")) {
        os()->error("script error: error calling main function");
        return false;
    }
    logs()[logMain].write("user script run success");
    hardware.minimumDebug();
    logs()[logMain].write("END INITIALIZE:SUCCESS");
    return true;
}

void Deinitialize() {
    Script* host = script();
    // The Lua state closes first: its finalizers may still reach the levels.
    host->close();
    // A finalizer that ends the process while the state closes leaves it
    // open; the levels then stay to the end.
    if (!host->state) deleteAllLevels();
    // The window system's own exit handler closes the window before the GL context, and the
    // context's teardown flushes what is still queued (the loading screen's quad when a script
    // loads a level and exits in one frame) onto a window that is gone.
    glFinish();
}

bool startEngine(int argc, char** argv) {
    srand(0);
    logs()[logMain].write("start engine");

    std::string program = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    os()->programPath = program;
    os()->launchPath = program;
    os()->resourceFolder = lookUpResourceFolder();

    conf = new Conf();
    conf->currentWindowed = true;
    readCommandLine(argc, argv, *conf);

    if (os()->fileExists(Path("EDITOR"))) {
        editor.show();
        editor.showProjects();
        conf->editorMode = true;
    }
    if (!conf->editorMode) conf->scriptFile = "main.lua";

    level = new Level();
    loadedLevels.pushBack(level);
    if (conf->editorMode) {
        level->fog.color = FloatVector3d(0, 0, 0);
        conf->glowOn = false;
    }

    if (!EarlyInitialize()) {
        logs()[logMain].write("initialize unsuccessful!");
        os()->error("early init unsuccessful!");
        return false;
    }
    return true;
}

int openWindowAndRun(int argc, char** argv) {
    initGlut(argc, argv);

    conf->currentWidth = windowSide(conf->requestedWidth);
    conf->currentHeight = windowSide(conf->requestedHeight);
    conf->currentBitDepth = conf->requestedBitDepth;
    conf->currentWindowed = conf->requestedWindowed;

    // A full-screen start switches the display first; GLUT full screen follows in the 4th frame.
    if (!conf->currentWindowed) switchDisplayMode(conf->currentWidth, conf->currentHeight, conf->currentBitDepth);

    // The window system takes the title in one request, and a request longer than the server
    // accepts ends the program (a script may set any text): a title is cut far beyond what a
    // title bar shows.
    const size_t titleLimit = size_t(64) << 10;
    createGlutWindow(conf->currentWidth, conf->currentHeight,
                     std::string(conf->title.c_str()).substr(0, titleLimit).c_str());
    glutIsFullscreen = false;
    if (!conf->currentWindowed) firstFrameHack = 1;
    registerGlutCallbacks(Display, Animate);
    // Unsaved edits get the quit question before the window may close.
    offerCloseRequests(takeCloseRequest);

    if (!Initialize()) {
        logs()[logMain].write("initialize unsuccessful!");
        os()->error("initialize unsuccessful!");
        return 0;
    }
    glutSetCursor(GLUT_CURSOR_NONE);
    if (rift) riftInit();
    glutPostRedisplay();
    // The window system ends the process from inside the loop: the Lua state closes and the
    // levels go before the objects they may call are destroyed.
    std::atexit(Deinitialize);
    glutMainLoop();
    return 0;
}

void keepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

namespace {

// A program started with standard input, output or error closed would give
// those numbers to the next files it opens (a log, the window system's
// connection), and what it prints would land in them: each closed one gets
// the null device instead. The lowest free number is the closed stream's own,
// since the ones below it are open by then.
void openStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        if (open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) return;
    }
}

}  // namespace

int runEngine(int argc, char** argv) {
    openStandardStreams();
    keepFreedMemory();
    // Output that nobody reads any more (a pipe whose reader has gone) fails the
    // write, as a full disk does, instead of ending the game without a word.
    std::signal(SIGPIPE, SIG_IGN);
    if (!startEngine(argc, argv)) return 0;
    return openWindowAndRun(argc, argv);
}
