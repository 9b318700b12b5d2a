// The Lua face of a mesh: its entry in the level's obj table, fields bound to
// the mesh's members, and the methods that read and change its vertices,
// material and lightmap. Methods find their mesh by the table's name field in
// the level that is current at the call.

#include <lua.hpp>

#include <cmath>

#include "HelperLibMath.hpp"
#include "ScriptConsole.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "objects.hpp"
#include "script.hpp"
#include "vector_script.hpp"

namespace {

Object* meshNamed(const String& name) { return level ? level->objectMap.valueOr(name, nullptr) : nullptr; }

Object* meshOf(const LuaType& table) { return meshNamed(elementName(table)); }

// A vertex id counts from 1; valid up to the vertex count and inside the list.
bool validVertexId(const Object& mesh, int id) {
    return id >= 1 && id <= mesh.vertexCount && static_cast<size_t>(id) <= mesh.vertices.size();
}

// The mesh of the method's table and the index of the vertex its id names,
// which counts from 1; none, with "ERROR: bad vertex id." for an id the mesh
// does not hold.
Object* meshVertex(const LuaType& table, const LuaType& vertexId, size_t& index) {
    Object* mesh = meshOf(table);
    if (!mesh) return nullptr;
    const int id = luaNumberToInt(vertexId.value.number);
    if (!validVertexId(*mesh, id)) {
        console()->write("ERROR: bad vertex id.");
        return nullptr;
    }
    index = static_cast<size_t>(id - 1);
    return mesh;
}

float numberField(const LuaType& table, const char* name) {
    const LuaType* field = table.child(String(name));
    return field && field->type == LuaType::NUMBER ? static_cast<float>(field->value.number) : 0;
}

FloatVector3d vectorField(const LuaType& table, const char* name) {
    const LuaType* sub = table.child(String(name));
    if (!sub || sub->type != LuaType::TABLE) return FloatVector3d();
    return FloatVector3d(numberField(*sub, "x"), numberField(*sub, "y"), numberField(*sub, "z"));
}

// mesh:getVertexCount()
int luaGetVertexCount(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "t", "ERROR: must be accessed as a class", nullptr)) return 0;
    Object* mesh = meshOf(args[0]);
    if (!mesh) return 0;
    Script::result(L, mesh->getVertexCount());
    return 1;
}

// mesh:getVertex(id) -> {pos = {x, y, z}}
int luaGetVertex(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "tn", "ERROR: must be accessed as a class", nullptr)) return 0;
    size_t index = 0;
    Object* mesh = meshVertex(args[0], args[1], index);
    if (!mesh) return 0;
    Script::resultTable(L);
    resultVector(L, mesh->getVertexRaw(static_cast<int>(index)).pos);
    lua_setfield(L, -2, "pos");
    return 1;
}

// mesh:setVertex(id, {pos = {x = , y = , z = }})
int luaSetVertex(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "t..", "ERROR: bad arguments.  must be accessed as a class") ||
        !checkArgs(args, ".n.", "ERROR: bad arguments. no vertex id") ||
        !checkArgs(args, "..t", "ERROR: bad arguments. third argument should be a table."))
        return 0;
    FloatVector3d position;
    if (const LuaType* pos = args[2].child(String("pos"))) {
        if (pos->type != LuaType::TABLE) {
            console()->write("ERROR: bad arguments. pos is not a table.");
            return 0;
        }
        if (pos->children.size() != 3) {
            console()->write("ERROR: bad arguments. pos does not have 3 elements");
            return 0;
        }
        position = vectorField(args[2], "pos");
    }
    size_t index = 0;
    Object* mesh = meshVertex(args[0], args[1], index);
    if (!mesh) return 0;
    mesh->vertices[index].pos = position;
    mesh->renderListBuilt = false;
    return 0;
}

// A unit vector perpendicular to n: the unit axis least aligned with n, made
// perpendicular to it.
FloatVector3d perpendicularAxis(const FloatVector3d& n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    const FloatVector3d axis = ax <= ay && ax <= az ? FloatVector3d(1, 0, 0)
                               : ay <= az           ? FloatVector3d(0, 1, 0)
                                                    : FloatVector3d(0, 0, 1);
    const float lengthSquared = math.dotProduct(n, n);
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared)) return axis;
    return (axis - n * (math.dotProduct(axis, n) / lengthSquared)).normalized();
}

bool finite(const FloatVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The tangent and bitangent of each corner from the triangle's positions and
// layer-0 uvs. Uvs on one line (or a corner without a normal) leave no
// direction to follow: the tangent is then a unit axis perpendicular to the
// normal and the bitangent N x tangent, so no frame is ever not a number.
void tangentFrame(Vertex (&corners)[3]) {
    const FloatVector3d e1 = corners[1].pos - corners[0].pos;
    const FloatVector3d e2 = corners[2].pos - corners[0].pos;
    const FloatVector2d& u1 = corners[0].layerUv[0];
    const float s1 = corners[1].layerUv[0].x - u1.x, t1 = corners[1].layerUv[0].y - u1.y;
    const float s2 = corners[2].layerUv[0].x - u1.x, t2 = corners[2].layerUv[0].y - u1.y;
    const float r = 1.0f / (s1 * t2 - s2 * t1);
    const FloatVector3d S = (e1 * t2 - e2 * t1) * r;
    const FloatVector3d T = (e2 * s1 - e1 * s2) * r;
    for (Vertex& v : corners) {
        const FloatVector3d& N = v.normal;
        const FloatVector3d tangent = (S - N * (N * S)).normalized();
        const FloatVector3d handed = (N % S) * T;
        const float w = handed.x <= 0 && handed.y <= 0 && handed.z <= 0 ? -1.0f : 1.0f;
        v.tangent = tangent;
        v.binormal = (N % tangent) * w;
        if (!finite(v.tangent) || !finite(v.binormal)) {
            v.tangent = perpendicularAxis(N);
            v.binormal = N % v.tangent;
        }
    }
}

// mesh:addPolygon({[1] = vertex, [2] = vertex, [3] = vertex})
int luaAddPolygon(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "..", "add polygon should be accessed as a class!")) return 0;
    const String name = elementName(args[0]);
    if (name.empty()) {
        console()->write("error, name not specified!");
        return 0;
    }
    if (args[1].type != LuaType::TABLE || args[1].children.size() != 3) {
        console()->write("error, should be a triangle");
        return 0;
    }
    Vertex corners[3];
    for (const LuaType* field : args[1].children) {
        if (!field->name.empty() || field->intKey < 1 || field->intKey > 3) {
            console()->write("vertex table index error, indices should be 1,2, and 3");
            return 0;
        }
        Vertex& v = corners[field->intKey - 1];
        v.pos = vectorField(*field, "pos");
        v.normal = vectorField(*field, "normal");
        const LuaType* uv = field->child(String("uv"));
        if (uv && uv->type == LuaType::TABLE) {
            v.uv = FloatVector2d(numberField(*uv, "x"), numberField(*uv, "y"));
            v.layerUv[0] = v.uv;
        }
    }
    tangentFrame(corners);
    Object* mesh = meshNamed(name);
    if (!mesh) return 0;
    if (mesh->vertices.empty()) {
        corners[0].marker = 3;
        corners[2].marker = 1;
    } else if (mesh->vertices.back().marker == 1) {
        mesh->vertices.back().marker = 0;
        corners[2].marker = 1;
    }
    for (const Vertex& v : corners) mesh->addVertex(v);
    mesh->vertexCount += 3;
    mesh->kind = 0;
    return 0;
}

// mesh:material() -> name, or mesh:material(name)
int luaMaterial(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (args.size() == 1) {
        // A mesh without a material (or no mesh of the name) gives nothing.
        Object* mesh = meshOf(args[0]);
        if (!mesh || mesh->material < 0 || static_cast<size_t>(mesh->material) >= level->materials.size()) return 0;
        Script::result(L, level->materials[mesh->material]->name);
        return 1;
    }
    if (!checkArgs(args, "..", "Error, material() bad arguments, must be accessed as a class")) return 0;
    const String wanted = args[1].type == LuaType::STRING ? args[1].text : String();
    if (!level->materialMap.count(wanted)) {
        console()->write("Error, material '" + wanted + "' not found");
        return 0;
    }
    level->applyMaterial(elementName(args[0]), wanted);
    return 0;
}

// mesh:lightmap(path)
int luaLightmap(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "ts", "lightmap error, bad arguments")) return 0;
    Object* mesh = meshOf(args[0]);
    if (!mesh) {
        console()->write("eror, object not found");
        return 0;
    }
    TextureImage image;
    image.external = true;
    image.absolutePath = args[1].text;
    image.name = textureNameFromPath(args[1].text);
    // Loaded at once, so the record is drawn with a texture it received, or
    // (no such image) with none. Given again the same file, the mesh keeps
    // one entry, read again.
    loadTextureFile(Path(args[1].text), image);
    level->giveLightmap(*mesh, image);
    return 0;
}

// mesh:deleteLightmap()
int luaDeleteLightmap(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (!checkArgs(args, "t", "lightmap error, bad arguments")) return 0;
    if (Object* mesh = meshOf(args[0])) mesh->lightmap = -1;
    return 0;
}

}  // namespace

int Level::luaUpload(Object* mesh) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(mesh->name, luaObj);
    //: obj.<mesh>.insidebb?: boolean, only on meshes of a loaded level marked for it: true while the camera is inside
    //:   the mesh's bounding box.
    if (mesh->flags & OBJECT_FLAG_INSIDE_BOX_TEST) host->add(String("insidebb"), &mesh->insidebb, table);
    //: obj.<mesh>.name: the mesh's name, its key in obj; read it, do not change it (level.rename renames).
    host->add(String("name"), &mesh->name, table);
    //: obj.<mesh>.visible: the mesh is drawn. Default true.
    host->add(String("visible"), &mesh->visible, table);
    //: obj.<mesh>.collide: the walking camera collides with the mesh's triangles (physics.trace too). Default false for
    //:   a mesh made by level.add; a loaded level's meshes keep what the editor gave them.
    host->add(String("collide"), &mesh->collide, table);
    //: obj.<mesh>.getVertexCount(): the number of vertices (three per triangle).
    host->add(String("getVertexCount"), luaGetVertexCount, table);
    //: obj.<mesh>.getVertex(id): the position of vertex id (number, 1 to getVertexCount()) in the mesh's own
    //:   coordinates, as {pos = {x, y, z}}.
    host->add(String("getVertex"), luaGetVertex, table);
    //: obj.<mesh>.setVertex(id, vertex): moves vertex id (number, from 1) to vertex.pos, a table {pos = {x, y, z}} in
    //:   the mesh's own coordinates (a missing pos is 0, 0, 0). The bounding box is not updated. Returns nothing.
    host->add(String("setVertex"), luaSetVertex, table);
    //: obj.<mesh>.addPolygon(corners): appends one triangle: corners is {[1] = corner, [2] = corner, [3] = corner},
    //:   each corner a table {pos = {x, y, z}, normal = {x, y, z}, uv = {x, y}} in the mesh's own coordinates (a part
    //:   left out is 0). Corners in counter-clockwise order, seen from the side the normal points to, face the viewer;
    //:   uv 0, 0 is the picture's bottom-left corner, 1, 1 its top-right. Returns nothing.
    host->add(String("addPolygon"), luaAddPolygon, table);
    //: obj.<mesh>.material(name): without name, returns the name of the mesh's material (string); with name (string),
    //:   gives the mesh the material of that name and returns nothing. A mesh made by level.add uses the level's first
    //:   material (a level without one makes "default", plain white, and the console says "error, bad texture file":
    //:   the default material has no picture) until given another.
    host->add(String("material"), luaMaterial, table);
    //: obj.<mesh>.lightmap(path): gives the mesh the image file path (string, relative to the resource folder) as its
    //:   lightmap: a picture of the light on the mesh, laid on the diffuse colour. A mesh with a lightmap is lit by the
    //:   level's lights and ambient; one without shows its material flat. Returns nothing; a file that cannot be read
    //:   writes no console line, and the mesh is drawn as one without a lightmap.
    host->add(String("lightmap"), luaLightmap, table);
    //: obj.<mesh>.deleteLightmap(): the mesh has no lightmap any more (and is drawn unlit). Returns nothing.
    host->add(String("deleteLightmap"), luaDeleteLightmap, table);
    //: obj.<mesh>.rotMode: "global" turns the mesh by rot about the world's axes, z then y then x; "local" turns it
    //:   about its own axes. Default "global".
    host->add(String("rotMode"), &mesh->rotMode, table);
    //: obj.<mesh>.pos: where the mesh's origin is, world units. Default 0, 0, 0.
    addVector(host, "pos", &mesh->pos, table);
    //: obj.<mesh>.rot: the mesh's turn about x, y and z, degrees (counter-clockwise looking down the axis). Default 0,
    //:   0, 0.
    addVector(host, "rot", &mesh->rot, table);
    //: obj.<mesh>.scale: the mesh's size factors along its own x, y and z. Default 1, 1, 1.
    addVector(host, "scale", &mesh->scale, table);
    return 1;
}
