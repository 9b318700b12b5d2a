// The set of loaded levels: making, showing, hiding and deleting levels,
// setting a level's Lua tables aside while another is current, reloading the
// current level, and the first picture of a load.

#include <lua.hpp>

#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "elementHolders.hpp"
#include "gl.hpp"
#include "level.hpp"
#include "script.hpp"

namespace {

// table[key], made an empty table when it is not one; left on the stack.
void ensureTable(lua_State* L, int table, const String& key) {
    lua_pushlstring(L, key.data(), key.size());
    lua_rawget(L, table);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, table);
}

// The current level's obj, mat and camera tables go under names of their
// own (obj + name, ...), its camera table also as lvl[name].camera; its
// level and fog records go. Names reach Lua only as values.
void setAsideCurrentTables() {
    Script* host = script();
    lua_State* L = host->state;
    Level* current = level;
    const String& n = current->name;
    ensureTable(L, LUA_GLOBALSINDEX, String("lvl"));
    ensureTable(L, lua_gettop(L), n);
    lua_pop(L, 2);

    if (current->luaObj) current->luaObj = host->rename(current->luaObj, "obj" + n);
    if (current->luaMat) current->luaMat = host->rename(current->luaMat, "mat" + n);
    host->deleteGlobal(current->luaLevel);
    current->luaLevel = nullptr;
    host->deleteGlobal(current->luaFog);
    current->luaFog = nullptr;
    if (current->luaCamera) current->luaCamera = host->rename(current->luaCamera, "camera" + n);

    if (current->luaCamera) {
        ensureTable(L, LUA_GLOBALSINDEX, String("lvl"));
        ensureTable(L, lua_gettop(L), n);
        lua_pushlstring(L, "camera", 6);
        lua_pushlstring(L, current->luaCamera->name.data(), current->luaCamera->name.size());
        lua_rawget(L, LUA_GLOBALSINDEX);
        lua_rawset(L, -3);
        lua_pop(L, 2);
    }
    host->syncFrom(nullptr);
    host->syncTo(nullptr);
}

// The first, or the last, loaded level of that name; its index or -1.
int findLevel(const String& name, bool last) {
    int found = -1;
    for (size_t i = 0; i < loadedLevels.size(); ++i) {
        if (loadedLevels[i]->name != name) continue;
        found = static_cast<int>(i);
        if (!last) break;
    }
    return found;
}

// Whether the engine's own work is running, said on the console: a script that work runs (a
// metamethod on obj) cannot change the current level then.
bool switchRefused() {
    return refusedDuringEngineWork([] { return String("error, the current level can not change"); });
}

}  // namespace

bool newLevel() {
    if (switchRefused()) return false;
    const EngineWork working;
    letGoOfLevel(*level);
    setAsideCurrentTables();
    level = new Level;
    loadedLevels.pushBack(level);
    level->scriptInit(false);
    script()->syncFrom(nullptr);
    script()->syncTo(nullptr);
    return true;
}

bool showLevel(String name) {
    const int index = findLevel(name, false);
    if (index < 0) {
        console()->write("error, level '" + name + "' not found");
        return false;
    }
    if (switchRefused()) return false;
    const EngineWork working;
    Level* shown = loadedLevels[index];
    shown->visible = true;
    if (shown != level) letGoOfLevel(*level);
    setAsideCurrentTables();
    level = shown;
    shown->scriptInit(true);
    Script* host = script();
    if (shown->luaMat) shown->luaMat = host->rename(shown->luaMat, "mat");
    if (shown->luaObj) shown->luaObj = host->rename(shown->luaObj, "obj");
    host->syncTo(nullptr);
    return true;
}

bool hideLevel(String name) {
    const int index = findLevel(name, false);
    if (index < 0) return false;
    loadedLevels[index]->visible = false;
    return true;
}

bool deleteLevel(String name) {
    const int index = findLevel(name, true);
    // The current level is never destroyed: everything reaches the scene
    // through it.
    if (index < 0 || loadedLevels[index] == level) {
        console()->write("error, level " + name + " not found");
        return false;
    }
    // A load on it, which a script called from the load may ask this of,
    // goes on reading into it and calling for it.
    if (loadedLevels[index]->loadsRunning > 0) {
        console()->write("error, level '" + name + "' can not be deleted while a level file is read into it");
        return false;
    }
    if (refusedDuringEngineWork([&] { return "error, level '" + name + "' can not be deleted"; })) return false;
    // Out of the list before it goes: what its destruction runs (the collection it asks for, and
    // with it a script's finalizer) finds it no more.
    const EngineWork working;
    Level* doomed = loadedLevels[index];
    loadedLevels.erase(index);
    delete doomed;
    return true;
}

void deleteAllLevels() {
    level = nullptr;
    // Each leaves the list before it goes, so that the list never names a destroyed level.
    while (!loadedLevels.empty()) {
        Level* last = loadedLevels.back();
        loadedLevels.pop_back();
        delete last;
    }
}

bool reloadLevel() {
    if (switchRefused()) return false;
    Level* l = level;
    // Everything of the kinds a level file holds goes, whoever made it, so
    // that what the file brings is neither doubled nor numbered beside what
    // it brought before, and a save afterwards writes the file's level. What
    // scripts made of other kinds (panels, particles, ...) stays.
    l->takeAway(l->fileKindElements(), 0, 0, 0);
    l->objectCount = 0;
    // The level's own file comes back as a script's level.load would bring it
    // (its loadProgress and create calls may change the levels again).
    if (l->path.set()) {
        const Path file = l->path;
        l->load(file);
    }
    return true;
}

bool Level::luaUploadAll() {
    for (size_t i = 0; i < nonstaticObjects.size(); ++i) luaUpload(nonstaticObjects[i]);
    for (size_t i = 0; i < panels.size(); ++i) luaUpload(panels[i]);
    return true;
}

void Level::loadingScreen() {
    const float width = static_cast<float>(conf->currentWidth);
    const float height = static_cast<float>(conf->currentHeight);
    glViewport(0, 0, conf->currentWidth, conf->currentHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, -height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glColor4f(1, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(width, 0);
    glVertex2f(width, -height);
    glVertex2f(0, -height);
    glEnd();
}
