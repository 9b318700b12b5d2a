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
    //: obj.<thumbnails>.storeVisibleSet(): keeps a copy of the list of pictures shown, for restoreVisibleSet. Returns
    //:   nothing.
    host->add(String("storeVisibleSet"), luaThumbnailsStoreVisibleSet, table);
    //: obj.<thumbnails>.restoreVisibleSet(): shows again the list kept by storeVisibleSet. Returns nothing.
    host->add(String("restoreVisibleSet"), luaThumbnailsRestoreVisibleSet, table);
    //: obj.<thumbnails>.clear(): empties the list of pictures shown (their textures stay loaded for a later add).
    //:   Returns nothing.
    host->add(String("clear"), luaThumbnailsClear, table);
    //: obj.<thumbnails>.currentlyVisible(): the files of the pictures drawn on screen now, as a table [1..n] of
    //:   strings.
    host->add(String("currentlyVisible"), luaThumbnailsCurrentlyVisible, table);
    //: obj.<thumbnails>.getVisibleSet(): the files of the pictures in the grid's list (also those that do not fit on
    //:   screen), as a table [1..n] of strings.
    host->add(String("getVisibleSet"), luaThumbnailsGetVisibleSet, table);
    //: obj.<thumbnails>.isThumbVisible(file): true when the picture file (string) is drawn on screen now.
    host->add(String("isThumbVisible"), luaThumbnailsIsThumbVisible, table);
    //: obj.<thumbnails>.add(file): appends the image file file (string, relative to the resource folder) to the grid;
    //:   its picture is loaded when first drawn. Returns nothing.
    host->add(String("add"), luaThumbnailsAdd, table);
    //: obj.<thumbnails>.thumbnailSize: the width of each picture, pixels; the height is 0.75 of it. Default 64.
    host->add(String("thumbnailSize"), &grid->thumbnailSize, table);
    //: obj.<thumbnails>.name: the grid's name, its key in obj; read it, do not change it.
    host->add(String("name"), &grid->name, table);
    //: obj.<thumbnails>.visible: the grid is drawn. Default true.
    host->add(String("visible"), &grid->visible, table);
    //: obj.<thumbnails>.picsPerRow: written by the grid when it lays out: the number of columns less one; writing it
    //:   changes nothing.
    host->add(String("picsPerRow"), &grid->picsPerRow, table);
    //: obj.<thumbnails>.mouseover: a flag for the game's own use; the engine neither sets nor reads it. Default false.
    host->add(String("mouseover"), &grid->mouseover, table);
    //: obj.<thumbnails>.mouseoverThumbnail: a text for the game's own use; the engine neither sets nor reads it.
    //:   Default "".
    host->add(String("mouseoverThumbnail"), &grid->mouseoverThumbnail, table);
    //: obj.<thumbnails>.thumbPos(file): where the picture file (string) was last laid out: its top-left corner as {x,
    //:   y}, pixels, y negative downward.
    host->add(String("thumbPos"), luaThumbnailsThumbPos, table);
    //: obj.<thumbnails>.thumbScale(file): the drawn width and height of the picture file (string) as {x, y}, pixels.
    host->add(String("thumbScale"), luaThumbnailsThumbScale, table);
    //: obj.<thumbnails>.rotate(file, degrees): turns the picture file (string) to degrees (number, counter-clockwise;
    //:   it replaces the turn, it does not add). Returns nothing.
    host->add(String("rotate"), luaThumbnailsRotate, table);
    //: obj.<thumbnails>.scale: x is the grid's width in pixels, which decides the columns; y is not used. Default 500,
    //:   500.
    addVector(host, "scale", &grid->scale, table);
    //: obj.<thumbnails>.pos: the grid's top-left corner, pixels, y negative downward; z orders it with the other
    //:   panels. Default 0, 0, 0.
    addVector(host, "pos", &grid->pos, table);
    //: obj.<thumbnails>.rot: has only z, which nothing reads.
    //: obj.<thumbnails>.rot.z: not used in drawing. Default 0.
    host->add(String("z"), &grid->rot.z, host->add(String("rot"), table));
    return 1;
}
