// The Lua face of a thumbnail grid: its entry in the level's obj table and its
// methods. A method finds its grid by self's name among the current level's
// grids; a name that names none, or a file the grid does not hold, does
// nothing and returns nothing, and no lookup adds an entry.

#include "ScriptConsole.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "thumbnails.hpp"
#include "vector_script.hpp"

namespace {

// What a method's checks found: whether it goes on, and the grid.
struct GridCall {
    bool goesOn = false;
    Thumbnails* grid = nullptr;
};

// The checks every method starts with: the argument count (the countLine
// when it differs) and self (the selfLine when it is no table; the method
// goes on with an empty name when selfGoesOn).
GridCall gridCall(const LuaArgs& args, size_t count, const char* countLine, const char* selfLine, bool selfGoesOn) {
    GridCall call;
    if (args.size() != count) {
        console()->write(countLine);
        return call;
    }
    if (args[0].type != LuaType::TABLE) {
        console()->write(selfLine);
        if (!selfGoesOn) return call;
    }
    call.goesOn = true;
    const String name = elementName(args[0]);
    call.grid = level ? level->thumbnailsMap.valueOr(name, nullptr) : nullptr;
    return call;
}

// Argument i as a file name; false, with the line, when it is no string.
bool fileArgument(const LuaArgs& args, size_t i, const char* line, String& file) {
    if (args[i].type == LuaType::STRING) {
        file = args[i].text;
        return true;
    }
    console()->write(line);
    return false;
}

int resultFiles(lua_State* L, const Array<String>& files) {
    Script::resultTable(L);
    for (size_t i = 0; i < files.size(); ++i) Script::result(L, static_cast<int>(i) + 1, files[i]);
    return 1;
}

int luaThumbnailsAdd(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const char* bad = "thumbnail add error: bad arguments";
    GridCall call = gridCall(args, 2, "Thumbnail Add Error: Bad arguments", bad, true);
    if (!call.goesOn) return 0;
    String file;
    fileArgument(args, 1, bad, file);  // goes on with "", which add ignores
    if (call.grid) call.grid->add(file);
    return 0;
}

int luaThumbnailsClear(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    GridCall call =
        gridCall(args, 1, "thumbnail clear Error: Bad arguments", "thumbnail clear error: bad arguments", true);
    if (call.grid) call.grid->clear();
    return 0;
}

int luaThumbnailsCurrentlyVisible(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    GridCall call = gridCall(args, 1, "thumbnail currentlyvisible Error: Bad arguments",
                             "thumbnail currentlyvisible error: bad arguments", true);
    return call.grid ? resultFiles(L, call.grid->currentlyVisible()) : 0;
}

int luaThumbnailsGetVisibleSet(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    GridCall call = gridCall(args, 1, "thumbnail getvisibleset Error: Bad arguments",
                             "thumbnail getvisibleset error: bad arguments", true);
    return call.grid ? resultFiles(L, call.grid->getVisibleSet()) : 0;
}

int luaThumbnailsStoreVisibleSet(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    GridCall call = gridCall(args, 1, "thumbnail visibleset Error: Bad arguments",
                             "thumbnail visibleset error: bad arguments", true);
    if (call.grid) call.grid->storeVisibleSet();
    return 0;
}

int luaThumbnailsRestoreVisibleSet(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    GridCall call = gridCall(args, 1, "thumbnail restorevisibleset Error: Bad arguments",
                             "thumbnail restorevisibleset error: bad arguments", true);
    if (call.grid) call.grid->restoreVisibleSet();
    return 0;
}

// The thumbnail that a method of self and one file names; null after a
// misuse line, or when the grid or the file is unknown.
const Thumb* namedThumb(const LuaArgs& args, const char* countLine, const char* badLine) {
    GridCall call = gridCall(args, 2, countLine, badLine, false);
    String file;
    if (!call.goesOn || !fileArgument(args, 1, badLine, file) || !call.grid) return nullptr;
    return call.grid->thumb(file);
}

int luaThumbnailsThumbPos(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const Thumb* thumb =
        namedThumb(args, "Thumbnail thumbpos Error: Bad arguments", "Thumbnail thumbpos error: bad arguments");
    if (!thumb) return 0;
    resultVector(L, thumb->topLeft);
    return 1;
}

int luaThumbnailsThumbScale(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const Thumb* thumb =
        namedThumb(args, "Thumbnail thumbscale Error: Bad arguments", "Thumbnail thumbscale error: bad arguments");
    if (!thumb) return 0;
    resultVector(L, thumb->drawnSize);
    return 1;
}

int luaThumbnailsIsThumbVisible(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const char* bad = "Thumbnail thumbvisible error: bad arguments";
    GridCall call = gridCall(args, 2, "IsThumbVisible Error: Bad arguments, should be accessed as a class", bad, false);
    String file;
    if (!call.goesOn || !fileArgument(args, 1, bad, file) || !call.grid) return 0;
    Script::result(L, call.grid->isThumbVisible(file));
    return 1;
}

int luaThumbnailsRotate(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    const char* bad = "Thumbnail rotate error: bad arguments";
    GridCall call = gridCall(args, 3, "Thumbnail rotate Error: Bad arguments", bad, false);
    String file;
    if (!call.goesOn || !fileArgument(args, 1, bad, file)) return 0;
    if (args[2].type != LuaType::NUMBER) {
        console()->write(bad);
        return 0;
    }
    if (call.grid) call.grid->rotate(file, luaNumberToFloat(args[2].value.number));
    return 0;
}

}  // namespace

int Level::luaUpload(Thumbnails* grid) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(grid->name, luaObj);
    host->add(String("storeVisibleSet"), luaThumbnailsStoreVisibleSet, table);
    host->add(String("restoreVisibleSet"), luaThumbnailsRestoreVisibleSet, table);
    host->add(String("clear"), luaThumbnailsClear, table);
    host->add(String("currentlyVisible"), luaThumbnailsCurrentlyVisible, table);
    host->add(String("getVisibleSet"), luaThumbnailsGetVisibleSet, table);
    host->add(String("isThumbVisible"), luaThumbnailsIsThumbVisible, table);
    host->add(String("add"), luaThumbnailsAdd, table);
    host->add(String("thumbnailSize"), &grid->thumbnailSize, table);
    host->add(String("name"), &grid->name, table);
    host->add(String("visible"), &grid->visible, table);
    host->add(String("picsPerRow"), &grid->picsPerRow, table);
    host->add(String("mouseover"), &grid->mouseover, table);
    host->add(String("mouseoverThumbnail"), &grid->mouseoverThumbnail, table);
    host->add(String("thumbPos"), luaThumbnailsThumbPos, table);
    host->add(String("thumbScale"), luaThumbnailsThumbScale, table);
    host->add(String("rotate"), luaThumbnailsRotate, table);
    addVector(host, "scale", &grid->scale, table);
    addVector(host, "pos", &grid->pos, table);
    host->add(String("z"), &grid->rot.z, host->add(String("rot"), table));
    return 1;
}
