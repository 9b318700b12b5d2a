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
    if (args.size() != 1) {
        console()->write("ERROR: must be accessed as a class");
        return 0;
    }
    if (args[0].type != LuaType::TABLE) return 0;
    Object* mesh = meshOf(args[0]);
    if (!mesh) return 0;
    Script::result(L, mesh->getVertexCount());
    return 1;
}

// mesh:getVertex(id) -> {pos = {x, y, z}}
int luaGetVertex(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (args.size() != 2) {
        console()->write("ERROR: must be accessed as a class");
        return 0;
    }
    if (args[0].type != LuaType::TABLE || args[1].type != LuaType::NUMBER) return 0;
    Object* mesh = meshOf(args[0]);
    if (!mesh) return 0;
    const int id = luaNumberToInt(args[1].value.number);
    if (!validVertexId(*mesh, id)) {
        console()->write("ERROR: bad vertex id.");
        return 0;
    }
    Script::resultTable(L);
    resultVector(L, mesh->getVertexRaw(id - 1).pos);
    lua_setfield(L, -2, "pos");
    return 1;
}

// mesh:setVertex(id, {pos = {x = , y = , z = }})
int luaSetVertex(lua_State* L) {
    LuaArgs args = Script::getMethodArgs(L);
    if (args.size() != 3 || args[0].type != LuaType::TABLE) {
        console()->write("ERROR: bad arguments.  must be accessed as a class");
        return 0;
    }
    if (args[1].type != LuaType::NUMBER) {
        console()->write("ERROR: bad arguments. no vertex id");
        return 0;
    }
    if (args[2].type != LuaType::TABLE) {
        console()->write("ERROR: bad arguments. third argument should be a table.");
        return 0;
    }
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
    Object* mesh = meshOf(args[0]);
    if (!mesh) return 0;
    const int id = luaNumberToInt(args[1].value.number);
    if (!validVertexId(*mesh, id)) {
        console()->write("ERROR: bad vertex id.");
        return 0;
    }
    mesh->vertices[id - 1].pos = position;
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
    if (args.size() != 2) {
        console()->write("add polygon should be accessed as a class!");
        return 0;
    }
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
    if (args.size() != 2) {
        console()->write("Error, material() bad arguments, must be accessed as a class");
        return 0;
    }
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
    if (args.size() != 2 || args[0].type != LuaType::TABLE || args[1].type != LuaType::STRING) {
        console()->write("lightmap error, bad arguments");
        return 0;
    }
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
    if (args.size() != 1 || args[0].type != LuaType::TABLE) {
        console()->write("lightmap error, bad arguments");
        return 0;
    }
    if (Object* mesh = meshOf(args[0])) mesh->lightmap = -1;
    return 0;
}

}  // namespace

int Level::luaUpload(Object* mesh) {
    if (!luaObj) return 0;
    Script* host = script();
    GlueBatch batch(host);
    LuaType* table = host->add(mesh->name, luaObj);
    if (mesh->flags & OBJECT_FLAG_INSIDE_BOX_TEST) host->add(String("insidebb"), &mesh->insidebb, table);
    host->add(String("name"), &mesh->name, table);
    host->add(String("visible"), &mesh->visible, table);
    host->add(String("collide"), &mesh->collide, table);
    host->add(String("getVertexCount"), luaGetVertexCount, table);
    host->add(String("getVertex"), luaGetVertex, table);
    host->add(String("setVertex"), luaSetVertex, table);
    host->add(String("addPolygon"), luaAddPolygon, table);
    host->add(String("material"), luaMaterial, table);
    host->add(String("lightmap"), luaLightmap, table);
    host->add(String("deleteLightmap"), luaDeleteLightmap, table);
    host->add(String("rotMode"), &mesh->rotMode, table);
    addVector(host, "pos", &mesh->pos, table);
    addVector(host, "rot", &mesh->rot, table);
    addVector(host, "scale", &mesh->scale, table);
    return 1;
}
