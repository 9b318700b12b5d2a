// The current level's Lua globals: level, levelManager, obj, mat, fog and
// camera, their fields bound to the level's members.

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "levelLoadProgressive.hpp"
#include "levelSave.hpp"
#include "script.hpp"
#include "vector_script.hpp"

#include <lua.hpp>

#include <array>

namespace {

// The name arguments at 1 to count, after which the stack is emptied.
template <size_t count>
std::array<String, count> nameArguments(lua_State* L) {
    std::array<String, count> names = checkedStrings<count>(L);
    lua_settop(L, 0);
    return names;
}

// level.add(name, type) or level.add{name = , type = }. One argument that is
// no table of exactly two fields adds under empty texts, which Level::add
// refuses as an unknown type.
int luaAdd(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    String name, type;
    if (args.size() == 2) {
        if (args[0].type != LuaType::STRING || args[1].type != LuaType::STRING) {
            console()->write("add error, bad arguments");
            return 0;
        }
        name = args[0].text;
        type = args[1].text;
    } else if (args.size() == 1) {
        if (args[0].type == LuaType::TABLE && args[0].children.size() == 2) {
            for (const LuaType* field : args[0].children) {
                if (field->type != LuaType::STRING) continue;
                if (field->name == "name") name = field->text;
                if (field->name == "type") type = field->text;
            }
        }
    } else {
        console()->write("add error, bad arguments");
        return 0;
    }
    level->add(name, type);
    return 0;
}

// level.copy(source, destination) and level.rename(old, new): the two names
// in order to the level's operation.
template <bool (Level::*operation)(String, String)>
int luaTwoNames(lua_State* L) {
    const auto names = nameArguments<2>(L);
    (level->*operation)(names[0], names[1]);
    return 0;
}

// level.delete(name)
int luaDelete(lua_State* L) {
    const auto names = nameArguments<1>(L);
    level->remove(names[0]);
    return 0;
}

// level.mask(name)
int luaMask(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() == 1 && args[0].type == LuaType::STRING) level->maskName = args[0].text;
    return 0;
}

// levelManager.new()
int luaLevelNew(lua_State* L) {
    lua_settop(L, 0);
    newLevel();
    return 0;
}

// levelManager.delete(name)
int luaLevelDelete(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 1 || args[0].type != LuaType::STRING) {
        console()->write("Error, bad arguments to levelManager.delete()");
        return 0;
    }
    const String& name = args[0].text;
    if (name == level->name) {
        console()->write("Error, can not delete the level '" + name + "' because it is the current level.");
        return 0;
    }
    deleteLevel(name);
    return 0;
}

// levelManager.hide(name)
int luaLevelHide(lua_State* L) {
    const auto names = nameArguments<1>(L);
    hideLevel(names[0]);
    return 0;
}

// levelManager.show(name)
int luaLevelShow(lua_State* L) {
    const auto names = nameArguments<1>(L);
    showLevel(names[0]);
    return 0;
}

// levelManager.list() -> {[0] = name, ...}
int luaLevelList(lua_State* L) {
    lua_settop(L, 0);
    if (loadedLevels.empty()) return 0;
    lua_newtable(L);
    for (size_t i = 0; i < loadedLevels.size(); ++i) {
        lua_pushlstring(L, loadedLevels[i]->name.data(), loadedLevels[i]->name.size());
        lua_rawseti(L, -2, static_cast<int>(i));
    }
    return 1;
}

// levelManager.swap(a, b): the two levels change places in the drawing order.
int luaLevelSwap(lua_State* L) {
    const auto names = nameArguments<2>(L);
    const String& a = names[0];
    const String& b = names[1];
    int first = -1, second = -1;
    for (size_t i = 0; i < loadedLevels.size(); ++i) {
        if (loadedLevels[i]->name == a) first = static_cast<int>(i);
        if (loadedLevels[i]->name == b) second = static_cast<int>(i);
    }
    // Both must exist: an unknown name is said once and nothing moves.
    if (first < 0 || second < 0) {
        console()->write("error, level '" + (first < 0 ? a : b) + "' not found");
        return 0;
    }
    std::swap(loadedLevels[first], loadedLevels[second]);
    return 0;
}

}  // namespace

bool Level::scriptInit(bool objTablesExist) {
    Script* host = script();
    //: levelManager: the loaded levels. Several can be loaded at once; all visible ones are drawn each frame, the first
    //:   loaded on top, and one is current: level, obj, mat, fog and camera are its tables. A level that stops being
    //:   current keeps its tables as objN, matN and cameraN (N its level.name, also lvl.N.camera), so give each level a
    //:   name that is a Lua identifier before switching.
    luaLevelManager = host->add(String("levelManager"));
    // Every level shares the record: the functions an earlier level bound in
    // it go before they are bound again, or each level switch would add six.
    // From the end: a list closes up behind its last record, so the last slot always holds one.
    while (!luaLevelManager->children.empty() && host->remove(luaLevelManager->children.back())) {}
    //: levelManager.delete(name): destroys the loaded level of that name (string), with its elements and its objN and
    //:   matN tables; the current level, and a level that a level.load is loading, cannot be deleted. A table of one of
    //:   its elements that a script still holds (or that obj and mat still show, for a level named "") reads nil in
    //:   every field and takes no writes. Returns nothing.
    host->add(String("delete"), luaLevelDelete, luaLevelManager);
    //: levelManager.list(): the names of the loaded levels in drawing order, as a table whose first index is 0 (not 1).
    host->add(String("list"), luaLevelList, luaLevelManager);
    //: levelManager.swap(a, b): exchanges the places of the levels named a and b (strings) in the drawing order; the
    //:   current level stays. Returns nothing.
    host->add(String("swap"), luaLevelSwap, luaLevelManager);
    //: levelManager.hide(name): stops drawing the level of that name (string); it stays loaded (and current, if it is).
    //:   Returns nothing.
    host->add(String("hide"), luaLevelHide, luaLevelManager);
    //: levelManager.show(name): draws the level of that name (string) again and makes it current: its obj and mat come
    //:   back, the one it replaces is put aside under its name. Returns nothing.
    host->add(String("show"), luaLevelShow, luaLevelManager);
    //: levelManager.new(): puts the current level aside (set level.name first) and makes a new empty level current,
    //:   with new level, obj, mat, fog and camera tables; the new level's name is "". A level whose name is "" cannot
    //:   be put aside: the console says "ERROR: attemping to rename a variable to its original name" and its entries
    //:   stay in obj and mat beside the new level's. Returns nothing.
    host->add(String("new"), luaLevelNew, luaLevelManager);

    //: level: the current level: its functions act on it and its fields are its settings.
    luaLevel = host->add(String("level"));
    //: level.load(path): reads a level file (".kxl", as the editor or level.save write it) or a Wavefront ".obj" file
    //:   into the current level, adding to what it holds; path is a string relative to the resource folder. An
    //:   element whose name the level already holds gets the first free name of that name and a number from 0
    //:   (block0, block1, ...). Each element gets its obj entry and each material its mat entry; meshes with a script
    //:   name get their function called with "create". A level file is read all or nothing: one that cannot be read
    //:   whole (missing, damaged, naming a picture found nowhere, memory running out) leaves the level as it was (what
    //:   its create functions did to the level's other elements stays) and shows an alert that says what was wrong,
    //:   in which record and at which byte (the main log says it too); a Lua error that stops the call (the Lua heap
    //:   run out) reaches the script once the level is as it was. An ".obj" file keeps the meshes made before the
    //:   line it stopped at. A level file does not keep fog, ambient or camera: the load leaves the level's fog and
    //:   level.ambient as they are and makes none of the file's cameras current. So a level loaded into a new level
    //:   (levelManager.new) shows as a new level does: fog on and white from fog.near 100 to fog.far 500 (the fog
    //:   colour is also its background), level.ambient 1, 1, 1, and a camera at 0, 0, 0 looking along -z that walks
    //:   under physics.gravity, which every level shares (physics.gravity.y = 0 stops it falling), until the script
    //:   sets them. Returns nothing.
    host->add(String("load"), luaLoad, luaLevel);
    //: level.save(path, referenceTextures): writes the current level to the level file path (string, relative to the
    //:   resource folder); referenceTextures (boolean) true stores each picture's file by its path and by the way to
    //:   it from the level file's folder (a game folder copied or moved elsewhere loads from its new place; pictures
    //:   that came stored in a level file or are found only in a texture library are stored with their pixels, and so
    //:   is a picture whose sides are not 16, 32, ... 2048, which level.load takes from a file only), false stores
    //:   every picture's pixels in the file. A texture or lightmap larger than 2048 x 2048 pixels (such as a lightmap
    //:   lightmap.render baked at 4096, or a picture not of 3 or 4 bytes a pixel) can be stored neither way: the save
    //:   writes nothing (a file already at path stays), and the console and the main log name it and its size. The file
    //:   keeps the level's meshes (vertices, flags, material, lightmap, script name, constraints, keyframe channels,
    //:   skin envelopes), point and spot lights, nulls, inverse-kinematics roots, joints and effectors, curves and the
    //:   cameras read from level files, each where it hangs in the scene graph, with its materials, textures and
    //:   lightmaps; a level loaded from it and saved again gives the same bytes. It does not keep the level's settings
    //:   (name, fog, ambient, viewport, mask, the current camera and the camera table's fields, water's scrolling), nor
    //:   panels, text panels, thumbnails, video panels, particle systems, hair, instances, lines, 2D lines, circles,
    //:   spheres, boxes, disks, points or the cameras level.add made. Returns nothing; a failure shows an alert. While
    //:   a level file is read into the level (called from loadProgress) it saves nothing and writes a console line.
    host->add(String("save"), luaSave, luaLevel);
    //: level.add(name, kind): makes an element of kind (string) named name (string) in the current level, with its
    //:   entry obj[name] (a material: mat[name]); also with one table, level.add{name = "box", type = "mesh"}. Kinds:
    //:   "mesh", "pointlight",
    //:   "spotlight", "null", "curve", "camera" (no obj entry), "instance", "panel", "textpanel", "videopanel",
    //:   "thumbnails", "line", "line2d", "circle", "sphere", "box", "disk", "point", "particle", "particle2d", "hair",
    //:   "material". A name that a mesh, light, sphere, disk, camera, image panel, instance, thumbnail grid or 3D
    //:   particle system holds is refused with a console line (a material's name only for another material); the
    //:   other kinds do not hold their names: a new element may take the name of a text panel, null, line, box, 2D
    //:   particle system..., which then loses its obj entry (it stays in the level and is still drawn), so give each
    //:   element a name of its own. An element made here has no script name, so a mesh made here gets no clicks from
    //:   engine.picker (a panel's clicks go to its onMouseLUp). Returns nothing.
    host->add(String("add"), luaAdd, luaLevel);
    //: level.mask(name): the current level is drawn only where the loaded level named name (string) draws (through the
    //:   stencil); "" turns the mask off. Returns nothing.
    host->add(String("mask"), luaMask, luaLevel);
    //: level.delete(name): removes the mesh, light, 3D particle system, null, image panel or instance named name
    //:   (string) from the current level, with its obj entry. Other kinds cannot be removed: text panels, video panels,
    //:   thumbnails, lines, circles, spheres, boxes, disks, points, curves, hair, cameras, materials and 2D particle
    //:   systems stay until their level is deleted (a console line says "not found"). Each 2D particle system is moved
    //:   and drawn every frame for good, so a game that makes them as it goes slows down without end. Make such
    //:   elements once and reuse them. While the engine adds, renames or removes an element, links an instance, makes
    //:   the entry of an image or material or changes levels, finalizers wait (they run once it is done), and a script
    //:   it runs (a metamethod set on obj, mat or image) cannot remove or rename elements, load or save a level, delete
    //:   a level or change the current level, link an instance, or make an entry of image anew (texture.add,
    //:   texture.load, a bump map, a hair's map, imageTools.bmpAToTga): a console line says so. Returns nothing.
    host->add(String("delete"), luaDelete, luaLevel);
    //: level.copy(source, destination): makes a new mesh destination (string), a copy of the mesh source (string): its
    //:   vertices, transform and material. Returns nothing.
    host->add(String("copy"), luaTwoNames<&Level::copy>, luaLevel);
    //: level.name: the current level's name, for levelManager and the names of its tables while it is put aside.
    //:   Default "".
    host->add(String("name"), &name, luaLevel);
    //: level.rename(old, new): gives the mesh named old (string) the name new (string): obj[old] goes, obj[new] comes.
    //:   Only meshes can be renamed. A name that level.add would refuse (held by a mesh, light, image panel...) is
    //:   refused with a console line; an element of the other kinds that bears it (a text panel, null, line...) loses
    //:   its obj entry (it stays in the level and is still drawn), so choose a free name. Returns nothing.
    host->add(String("rename"), luaTwoNames<&Level::rename>, luaLevel);
    //: level.viewport: kept for scripts; nothing in the engine reads it.
    LuaType* viewport = host->add(String("viewport"), luaLevel);
    //: level.viewport.pos: nothing reads it. Default 0, 0.
    addVector(host, "pos", &viewportPos, viewport);
    //: level.viewport.scale: nothing reads it. Default 1, 1.
    addVector(host, "scale", &viewportScale, viewport);
    //: level.ambient: the light every lit mesh gets from all sides, added to its lights. Default 1, 1, 1: full, so a
    //:   mesh with a lightmap shows at full brightness whatever the lights do; lower it (as 0.2, 0.2, 0.2) to see
    //:   lights.
    addRgb(host, "ambient", &ambient, luaLevel);

    if (!objTablesExist) {
        //: obj: the current level's elements by name: obj[name] is the entry of the element of that name (made by
        //:   level.add, level.load or the editor). Its functions are methods: obj.box:getVertexCount(). Fields are
        //:   live, as everywhere. Kinds not listed (a camera, the effectors of a chain) have no entry; chain roots and
        //:   joints of a loaded level get the entry of a null.
        luaObj = host->add(String("obj"));
        //: mat: the current level's materials by name: mat[name] is the entry of the material of that name (made by
        //:   material.add, level.add(name, "material") or a level file; every material of a loaded level has its
        //:   entry once the load ends). Its functions are methods: mat.stone:addTexture("diffuse", "stone.bmp").
        luaMat = host->add(String("mat"));
    }

    //: fog: the current level's fog, whose colour is also the background of the level's picture.
    luaFog = host->add(String("fog"));
    //: fog.on: linear fog from fog.near to fog.far. Default true. With it off the background stays fog.color.
    host->add(String("on"), &fog.on, luaFog);
    //: fog.near: where the fog begins, world units from the camera. Default 100.
    host->add(String("near"), &fog.near, luaFog);
    //: fog.far: where the fog hides everything, world units. Default 500.
    host->add(String("far"), &fog.far, luaFog);
    //: fog.color: the fog's colour and the background. Default 1, 1, 1 (white).
    addRgb(host, "color", &fog.color, luaFog);

    // Bound to the camera that is current now; a later change of the current
    // camera does not move the bindings. A table the level made before (kept
    // under its own name while the level was not current) loses its bindings.
    // A level named "" kept its table's name, camera, and the level made after
    // it got the same record (add gives the global of that name): the one that
    // shares it forgets it with it.
    for (Level* other : loadedLevels)
        if (other != this && other->luaCamera == luaCamera) other->luaCamera = nullptr;
    host->deleteGlobal(luaCamera);
    // The new table's publication may end in a Lua error (no Lua memory left): the deleted record
    // must not stay the level's.
    luaCamera = nullptr;
    //: camera: the current level's camera (the one current when the level became current). Each frame the keys and the
    //:   mouse move it unless camera.freeze is set: up and down arrows or the left and right mouse buttons walk forward
    //:   and back, left and right arrows and the mouse turn, comma and period step sideways, shift (faster) and ctrl
    //:   (much faster).
    luaCamera = host->add(String("camera"));
    //: camera.fov: the vertical field of view, degrees; in orthographic mode the width of the view in world units.
    //:   Default 90.
    host->add(String("fov"), &camera->fov, luaCamera);
    //: camera.orthographic: an orthographic view (no perspective): the camera is at its bottom-left corner (drawn from
    //:   engine.rift.ipd to the left of pos, as every view), and it reaches fov world units to the right and fov /
    //:   engine.widescreen.ratio up. Default false.
    host->add(String("orthographic"), &camera->orthographic, luaCamera);
    //: camera.fly: moves freely instead of walking: no gravity, no collisions. Default false: the camera falls by
    //:   physics.gravity and slides along the level's collision meshes.
    host->add(String("fly"), &camera->fly, luaCamera);
    //: camera.speed: the walking speed factor: the camera walks 0.5 world units a frame at 60 frames a second times
    //:   speed (it takes two steps of 0.25 a frame: one before the update, one as the level is drawn; shift 2 times,
    //:   ctrl 20 times that). Default 1.
    host->add(String("speed"), &camera->speed, luaCamera);
    //: camera.freeze: keys and mouse neither turn nor move the camera and gravity stops; scripts still set pos and rot.
    //:   Default false.
    host->add(String("freeze"), &camera->freeze, luaCamera);
    //: camera.freezeFrustum: keeps the view volume used for culling where it was when set, for debugging. Default
    //:   false.
    host->add(String("freezeFrustum"), &camera->freezeFrustum, luaCamera);
    //: camera.pos: where the camera is, world units; a walking camera's pos is the centre of its collision ellipsoid
    //:   (camera.scale), so it stands scale.y above the floor. Default 0, 0, 0.
    addVector(host, "pos", &camera->pos, luaCamera);
    //: camera.rot: the camera's turn in degrees: y is the heading (0 looks along -z, positive turns left); x is the
    //:   pitch, which page up and down and the mouse change but which does not tilt the view (only a headset's pose
    //:   does); z is unused. Default 0, 0, 0.
    addVector(host, "rot", &camera->rot, luaCamera);
    //: camera.scale: the radii of the walking camera's collision ellipsoid, world units. Default 1, 8, 1.
    addVector(host, "scale", &camera->scale, luaCamera);
    //: camera.clip: the range of distances drawn.
    LuaType* clip = host->add(String("clip"), luaCamera);
    //: camera.clip.near: nothing nearer is drawn; world units. Default 1.
    host->add(String("near"), &camera->near, clip);
    //: camera.clip.far: nothing farther is drawn; world units. Default 1000.
    host->add(String("far"), &camera->far, clip);
    //: camera.limit: bounds of the camera's turn.
    LuaType* limit = host->add(String("limit"), luaCamera);
    //: camera.limit.x: bounds of the pitch rot.x.
    LuaType* limitX = host->add(String("x"), limit);
    //: camera.limit.x.on: keeps rot.x between min and max. Default false.
    host->add(String("on"), &camera->limitXOn, limitX);
    //: camera.limit.x.min: the lowest pitch, degrees. Default 0.
    host->add(String("min"), &camera->limitXMin, limitX);
    //: camera.limit.x.max: the highest pitch, degrees. Default 360.
    host->add(String("max"), &camera->limitXMax, limitX);

    if (objTablesExist) host->syncTo(nullptr);
    return true;
}

void Level::dropGlobalEntry(LuaType* table, const String& key) {
    if (!table) return;
    lua_State* L = script()->state;
    // The key goes to Lua as a value: no source text is made of a name.
    lua_pushlstring(L, table->name.data(), table->name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, key.data(), key.size());
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

void Level::dropLuaEntry(LuaType* table, const String& key, const void* element, size_t size) {
    if (!table) return;
    dropGlobalEntry(table, key);
    // A table that a script still holds must not reach the element's storage.
    script()->removeBindingsInto(table, element, size);
}
