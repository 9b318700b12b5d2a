// The Lua face of a video panel: its entry in the level's obj table and its
// methods load, shader, shaderParameter, autoplay, frame and fps. A method
// finds its panel by self's name among the current level's video panels; a
// misuse writes one console line, and a name that names no panel does
// nothing; neither returns a value nor changes a panel.

#include "ScriptConsole.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "vector_script.hpp"
#include "videopanel.hpp"

namespace {

// What the checks of a method that takes a slot or parameter number found.
struct PanelCall {
    bool goesOn = false;
    VideoPanel* panel = nullptr;
    int number = 0;  // the first argument after self, truncated toward zero
};

// The checks of such a method, whose lines start "VideoPanel::" + word: the
// argument count (one of two that it takes), self, and the number.
PanelCall panelCall(const LuaArgs& args, const char* word, size_t count, size_t otherCount) {
    PanelCall call;
    const String method = String("VideoPanel::") + word;
    if (args.size() != count && args.size() != otherCount) {
        console()->write(method + " Error: Bad number of arguments");
        return call;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write(method + " error: bad arguments, should be accessed as a class");
        return call;
    }
    if (args[1].type != LuaType::NUMBER) {
        console()->write(method + " error: bad arguments, first argument should be a number");
        return call;
    }
    call.goesOn = true;
    call.number = luaNumberToInt(args[1].value.number);
    call.panel = level ? level->videoPanelMap.valueOr(elementName(args[0]), nullptr) : nullptr;
    return call;
}

// Argument i as a float; false, with the line, when it is no number.
bool floatArgument(const LuaArgs& args, size_t i, const String& line, float& value) {
    if (args[i].type != LuaType::NUMBER) {
        console()->write(line);
        return false;
    }
    value = luaNumberToFloat(args[i].value.number);
    return true;
}

int luaVideoPanelLoad(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    PanelCall call = panelCall(args, "load", 3, 3);
    if (!call.goesOn) return 0;
    if (args[2].type != LuaType::STRING) {
        console()->write("VideoPanel::load error: bad arguments, second argument should be a string");
        return 0;
    }
    if (call.panel) call.panel->load(call.number, args[2].text);
    return 0;
}

int luaVideoPanelShader(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2) {
        console()->write("VideoPanel::shader Error: Bad arguments");
        return 0;
    }
    if (args[0].type != LuaType::TABLE || args[1].type != LuaType::STRING) {
        console()->write("VideoPanel::shader error: bad arguments");
        return 0;
    }
    VideoPanel* panel = level ? level->videoPanelMap.valueOr(elementName(args[0]), nullptr) : nullptr;
    if (panel) panel->loadShader(args[1].text);
    return 0;
}

// shaderParameter(self, n) gives parameter n; (self, n, x, y, z, w) sets it;
// (self, n, one more) does nothing.
int luaVideoPanelShaderParameter(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 2 && args.size() != 3 && args.size() != 6) {
        console()->write("VideoPanel::shaderparameter Error: Bad number of arguments");
        return 0;
    }
    PanelCall call = panelCall(args, "shaderparameter", args.size(), args.size());
    if (!call.goesOn || args.size() == 3) return 0;
    if (args.size() == 6) {
        float v[4];
        for (size_t i = 0; i < 4; ++i)
            if (!floatArgument(args, i + 2,
                               "VideoPanel::shaderparameter error: bad arguments, second argument should be a double",
                               v[i]))
                return 0;
        if (call.panel) call.panel->shaderParameter(call.number, FloatVector4d(v[0], v[1], v[2], v[3]));
        return 0;
    }
    if (!call.panel) return 0;
    resultVector(L, call.panel->shaderParameter(call.number));
    return 1;
}

int luaVideoPanelAutoplay(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    PanelCall call = panelCall(args, "autoplay", 3, 3);
    if (!call.goesOn) return 0;
    if (args[2].type != LuaType::BOOL) {
        console()->write("VideoPanel::autoplay error: bad arguments, second argument should be a boolean");
        return 0;
    }
    if (call.panel) call.panel->autoplay(call.number, args[2].value.boolean);
    return 0;
}

// frame and fps: (self, slot) gives the value, (self, slot, value) sets it.
int sourceSetting(lua_State* L, const char* word, float (VideoPanel::*get)(int), void (VideoPanel::*set)(int, float)) {
    LuaArgs args = Script::getArgs(L);
    PanelCall call = panelCall(args, word, 2, 3);
    if (!call.goesOn) return 0;
    if (args.size() == 3) {
        float value = 0;
        const String line = String("VideoPanel::") + word + " error: bad arguments, second argument should be a number";
        if (floatArgument(args, 2, line, value) && call.panel) (call.panel->*set)(call.number, value);
        return 0;
    }
    if (!call.panel) return 0;
    Script::result(L, (call.panel->*get)(call.number));
    return 1;
}

int luaVideoPanelFrame(lua_State* L) { return sourceSetting(L, "frame", &VideoPanel::frame, &VideoPanel::frame); }

int luaVideoPanelFps(lua_State* L) { return sourceSetting(L, "fps", &VideoPanel::fps, &VideoPanel::fps); }

}  // namespace

int Level::luaUpload(VideoPanel* panel) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(panel->name, luaObj);
    //: obj.<videopanel>.load(slot, source): fills texture slot slot (number, 1 to 4: units 0 to 3) with source
    //:   (string): "picture:" and an image path (relative to the resource folder), "file:" and a movie path, or
    //:   "camera:" and a device number; this engine plays no movies and opens no cameras. Returns nothing.
    host->add(String("load"), luaVideoPanelLoad, table);
    //: obj.<videopanel>.shader(program): the panel's picture is computed by the ARB fragment program whose source text
    //:   is program (string), from the slots' textures and the parameters; "" keeps the current one. Returns nothing.
    host->add(String("shader"), luaVideoPanelShader, table);
    //: obj.<videopanel>.shaderParameter(n, x, y, z, w): sets the program's parameter n (number from 1; it is local
    //:   parameter n - 1) to x, y, z, w (numbers); with n alone returns it as {x, y, z, w}.
    host->add(String("shaderParameter"), luaVideoPanelShaderParameter, table);
    //: obj.<videopanel>.autoplay(slot, on): whether the movie or camera of slot slot (number) plays by itself (on,
    //:   boolean). Returns nothing.
    host->add(String("autoplay"), luaVideoPanelAutoplay, table);
    //: obj.<videopanel>.fps(slot, value): sets the frame rate of the movie of slot slot (numbers); with slot alone
    //:   returns it (0 without a movie).
    host->add(String("fps"), luaVideoPanelFps, table);
    //: obj.<videopanel>.frame(slot, value): moves the movie of slot slot to frame value (numbers); with slot alone
    //:   returns the current frame (0 without a movie).
    host->add(String("frame"), luaVideoPanelFrame, table);
    //: obj.<videopanel>.name: the panel's name, its key in obj; read it, do not change it.
    host->add(String("name"), &panel->name, table);
    //: obj.<videopanel>.percent: pos and scale are fractions of the window instead of pixels. Default true.
    host->add(String("percent"), &panel->percent, table);
    //: obj.<videopanel>.visible: the panel is drawn. Default true.
    host->add(String("visible"), &panel->visible, table);
    //: obj.<videopanel>.color: the colour the picture is drawn with (a program may read it). Default 1, 1, 1, 1.
    addColor(host, &panel->color, table);
    //: obj.<videopanel>.scale: width and height (fractions of the window with percent, else pixels). Default 1, 1: the
    //:   whole window.
    addVector(host, "scale", &panel->scale, table);
    //: obj.<videopanel>.pos: the top-left corner, y negative downward (fractions with percent); z orders it with the
    //:   other panels. Default 0, 0, 0.
    addVector(host, "pos", &panel->pos, table);
    //: obj.<videopanel>.rot: has only z, which nothing reads.
    //: obj.<videopanel>.rot.z: not used in drawing. Default 0.
    host->add(String("z"), &panel->rot.z, host->add(String("rot"), table));
    return 1;
}
