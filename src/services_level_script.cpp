// Stand-in of the level scripting interface: the obj entries of curves,
// instances and the script shapes, each field bound to the element's member.

#include "BoxObject.hpp"
#include "SphereObject.hpp"
#include "circle.hpp"
#include "curve.hpp"
#include "curve_script.hpp"
#include "disk.hpp"
#include "instance.hpp"
#include "instance_script.hpp"
#include "line2d.hpp"
#include "point.hpp"
#include "script.hpp"
#include "services_level.hpp"

namespace {

// obj[name] = {} with its field "name"; null for an empty name.
LuaType* entry(String& name) {
    // The null tells publish to bind nothing and return 0.
    if (name.empty()) return nullptr;
    Script* host = script();
    // The inner call runs first, as its result is the parent of the new table. The parent goes by
    // its global name, obj, and not through luaObj.
    LuaType* table = host->add(name, host->add(String("obj")));
    // The name comes in by reference so that this is the address of the element's own String; a
    // copy would be gone once entry returns.
    host->add(String("name"), &name, table);
    return table;
}

// Binds the addresses of the vector's components, so the vector must stay in place for as long as
// scripts can reach the entry.
void bind(LuaType* table, const char* field, FloatVector3d& v) {
    Script* host = script();
    LuaType* sub = host->add(String(field), table);
    host->add(String("x"), &v.x, sub);
    host->add(String("y"), &v.y, sub);
    host->add(String("z"), &v.z, sub);
}

void bind(LuaType* table, const char* field, FloatVector2d& v, const char* first, const char* second) {
    Script* host = script();
    LuaType* sub = host->add(String(field), table);
    host->add(String(first), &v.x, sub);
    host->add(String(second), &v.y, sub);
}

void bind(LuaType* table, Color& c) {
    Script* host = script();
    LuaType* sub = host->add(String("color"), table);
    host->add(String("r"), &c.r, sub);
    host->add(String("g"), &c.g, sub);
    host->add(String("b"), &c.b, sub);
    host->add(String("a"), &c.a, sub);
}

// Scripts see the line's start as pos and its direction as scale, the field names that the other
// shapes use.
void bindLine(LuaType* table, LineShape& line) {
    bind(table, "pos", line.start);
    bind(table, "scale", line.direction);
    bind(table, line.colour);
    script()->add(String("thickness"), &line.thickness, table);
    script()->add(String("visible"), &line.visible, table);
}

// Serves both spheres and disks. Theta is the x of extent and phi its y.
void bindRound(LuaType* table, RoundShape& shape) {
    bind(table, "pos", shape.position);
    bind(table, "scale", shape.scale);
    bind(table, "rot", shape.rotation);
    bind(table, "detail", shape.detail, "u", "v");
    bind(table, "extent", shape.extent, "theta", "phi");
    script()->add(String("visible"), &shape.visible, table);
}

// The entry of a named element, its fields bound by bindFields; 1, or 0
// without a name.
template <class Element, class Binder>
int publish(Element* element, Binder bindFields) {
    // The table must exist before bindFields runs, as each field is added to it. The binder is
    // called before publish returns, so the lambdas below can capture their element pointer by
    // reference.
    LuaType* table = entry(element->name);
    if (!table) return 0;
    bindFields(table);
    return 1;
}

}  // namespace

int Level::luaUpload(Curve* curve) {
    return publish(curve, [&](LuaType* table) {
        script()->add(String("visible"), &curve->visible, table);
        // getPos is a function in the table, while pos beside it is bound straight to the curve's
        // member.
        script()->add(String("getPos"), luaGetCurvePos, table);
        bind(table, "pos", curve->position);
        bind(table, "rot", curve->rotation);
        bind(table, "scale", curve->scale);
    });
}

int Level::luaUpload(Instance* instance) {
    return publish(instance, [&](LuaType* table) {
        script()->add(String("link"), luaInstanceLink, table);
        // The instance keeps its table, which luaRemove later makes it drop. Beyond its name, an
        // instance publishes just the link function.
        instance->luaTable = table;
    });
}

int Level::luaUpload(Line3d* line) {
    return publish(line, [&](LuaType* table) { bindLine(table, *line); });
}

int Level::luaUpload(Line2d* line) {
    return publish(line, [&](LuaType* table) {
        // The fields shared with Line3d come from bindLine; the two below belong to 2D lines
        // alone.
        bindLine(table, *line);
        script()->add(String("percent"), &line->percent, table);
        script()->add(String("keepAspectRatio"), &line->keepAspectRatio, table);
    });
}

int Level::luaUpload(Circle* circle) {
    return publish(circle, [&](LuaType* table) {
        script()->add(String("thickness"), &circle->thickness, table);
        bind(table, circle->colour);
        bind(table, "pos", circle->position);
        // The radius has two parts, so a circle with radius (2, 3) reads as scale.x 2 and scale.y
        // 3.
        bind(table, "scale", circle->radius, "x", "y");
        script()->add(String("percent"), &circle->percent, table);
        script()->add(String("keepAspectRatio"), &circle->keepAspectRatio, table);
        script()->add(String("visible"), &circle->visible, table);
    });
}

int Level::luaUpload(Box* box) {
    return publish(box, [&](LuaType* table) {
        bind(table, box->colour);
        bind(table, "pos", box->position);
        bind(table, "scale", box->scale);
        script()->add(String("visible"), &box->visible, table);
    });
}

int Level::luaUpload(Sphere* sphere) {
    return publish(sphere, [&](LuaType* table) { bindRound(table, *sphere); });
}

int Level::luaUpload(Disk* disk) {
    return publish(disk, [&](LuaType* table) { bindRound(table, *disk); });
}

int Level::luaUpload(Point3d* point) {
    return publish(point, [&](LuaType* table) {
        bind(table, "pos", point->position);
        bind(table, point->colour);
        // A point's scale is a single number, its size, and not a table with x, y and z as for a
        // box.
        script()->add(String("scale"), &point->size, table);
        script()->add(String("visible"), &point->visible, table);
    });
}

int Level::luaRemove(Instance* instance) {
    // Assigning nil removes the key from obj. luaQuote turns the name into a Lua string, so a name
    // with spaces or quotes still gives a valid statement.
    script()->run("obj[" + luaQuote(instance->name) + "]=nil");
    // Clearing the obj key does not touch the table that the instance itself holds, so that is
    // dropped separately.
    instance->dropLuaTable();
    return 1;
}
