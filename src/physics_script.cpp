// The Lua table physics: the gravity, the collision mode setting and the
// ray trace, which sweeps an ellipsoid with the camera's collide-and-slide.

#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "level.hpp"
#include "physics.hpp"
#include "script.hpp"
#include "vector_script.hpp"
#include "vectormath.hpp"

namespace {

// A vector argument: a table of exactly three entries, of which those named
// x, y and z give their component; false after the matching console line.
bool vectorArgument(const LuaType& argument, FloatVector3d* out, const char* notTable, const char* wrongSize) {
    if (argument.type != LuaType::TABLE) {
        console()->write(notTable);
        return false;
    }
    if (argument.children.size() != 3) {
        console()->write(wrongSize);
        return false;
    }
    *out = FloatVector3d();
    for (const LuaType* entry : argument.children) {
        float value = entry->type == LuaType::NUMBER ? static_cast<float>(entry->value.number) : 0;
        if (entry->name == "x") out->x = value;
        if (entry->name == "y") out->y = value;
        if (entry->name == "z") out->z = value;
    }
    return true;
}

}  // namespace

int luaTrace(lua_State* L) {
    LuaArgs args = Script::getArgs(L);
    if (args.size() != 3) {
        console()->write("Trace Error: bad arguments");
        return 0;
    }
    FloatVector3d from, velocity, radius;
    if (!vectorArgument(args[0], &from, "Trace Error: bad arguments, from must be a vector3d",
                        "Trace Error: bad arguments, from wrong size") ||
        !vectorArgument(args[1], &velocity, "Trace Error: bad arguments, velocity must be vector3d",
                        "Trace Error: bad arguments, velocity vector wrong size") ||
        !vectorArgument(args[2], &radius, "Trace Error: bad arguments, radius vector must be vector3d",
                        "Trace Error: bad arguments, radius wrong number of arguments"))
        return 0;
    if (!level || !level->camera) return 0;

    // The sweep takes its radii from the camera: lend it the trace's.
    Camera* camera = level->camera;
    const FloatVector3d kept = toFloat(camera->scale);
    camera->scale = DoubleVector3d(radius);
    DoubleVector3d reached = camera->GetPosition(DoubleVector3d(from), DoubleVector3d(velocity));
    camera->scale = DoubleVector3d(kept);

    resultVector(L, toFloat(reached));
    return 1;
}

int Physics::init() {
    Script* host = script();
    //: physics: gravity for the walking camera, and a collision trace; made after main.lua's top level has run (physics
    //:   is nil there: use it from main() on).
    LuaType* table = host->add(String("physics"));
    //: physics.gravity: added, times 0.05 × time, to each of a walking camera's two steps a frame: with the default
    //:   the camera falls at a steady 1 world unit a frame at 60 frames a second (it does not speed up), and 60 a frame
    //:   in the first frames, while time is 60. Set physics.gravity.y = 0 to keep a camera that does not fly from
    //:   falling. Default 0, -10, 0.
    addVector(host, "gravity", &gravity, table);
    //: physics.collide: a text nothing reads. Default "slide".
    host->add(String("collide"), &collide, table);
    //: physics.trace(from, velocity, radius): sweeps an ellipsoid of radii radius from from along velocity (each a
    //:   table {x, y, z}, world units) through the current level's collision meshes (obj.<mesh>.collide), sliding along
    //:   what it meets as the walking camera does, and returns where it ends as {x, y, z}.
    host->add(String("trace"), luaTrace, table);
    return 1;
}
