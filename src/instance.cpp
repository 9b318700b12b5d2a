#include "instance.hpp"

#include <unordered_map>
#include <unordered_set>

#include "ObjectAddress.hpp"
#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "objects.hpp"
#include "script.hpp"
#include "vector_script.hpp"

namespace {

// The instances linked to each mesh. Never destroyed, like the held-address counts: instances
// that outlive the other statics still leave it.
std::unordered_map<const void*, std::unordered_set<Instance*>>& linkedInstances() {
    static auto* linked = new std::unordered_map<const void*, std::unordered_set<Instance*>>;
    return *linked;
}

void point(Override* o, FloatVector3d& member) {
    o->targets[0] = &member.x;
    o->targets[1] = &member.y;
    o->targets[2] = &member.z;
}

FloatVector3d read(const Override& o) { return FloatVector3d(*o.targets[0], *o.targets[1], *o.targets[2]); }

void write(const Override& o, const FloatVector3d& v) {
    *o.targets[0] = v.x;
    *o.targets[1] = v.y;
    *o.targets[2] = v.z;
}

// The override's bindings leave the host, so that Lua tables still holding
// them reach nothing once the override is gone.
void unpublish(Override* o) {
    if (o->luaValue) script()->remove(o->luaValue);
    if (o->luaEnabled) script()->remove(o->luaEnabled);
    o->luaValue = o->luaEnabled = nullptr;
}

void publish(Override* o, const String& key, LuaType* table) {
    if (!table) return;
    Script* host = script();
    //: obj.<instance>.<pos|rot|scale>: after link: the position, turn (degrees) or scale the linked mesh is drawn with
    //:   in this copy, while the matching posOverride, rotOverride or scaleOverride is true. Default 0, 0, 0.
    o->luaValue = addVector(host, key.c_str(), &o->value, table);
    //: obj.<instance>.<posOverride|rotOverride|scaleOverride>: after link: the copy uses its own pos, rot or scale
    //:   instead of the mesh's. Default false.
    o->luaEnabled = host->add(key + "Override", &o->enabled, table);
}

}  // namespace

Override::~Override() {
    // Found by address, not through luaValue and luaEnabled: those records may
    // have gone with the table that held them.
    if (script()->state) script()->removeEveryBindingInto(this, sizeof *this);
}

Instance::~Instance() {
    leaveTarget();
    for (auto& entry : overrides) delete entry.second;
}

std::vector<Instance*> Instance::linkedTo(const void* mesh) {
    const auto found = linkedInstances().find(mesh);
    if (found == linkedInstances().end()) return {};
    return std::vector<Instance*>(found->second.begin(), found->second.end());
}

void Instance::leaveTarget() {
    if (!target) return;
    const auto found = linkedInstances().find(target->pointer);
    if (found != linkedInstances().end()) {
        found->second.erase(this);
        if (found->second.empty()) linkedInstances().erase(found);
    }
    target.reset();
}

void Instance::link(String objectName) {
    Object* mesh = currentMesh(objectName);
    if (!mesh) {
        console()->write("error, unable to link because object '" + objectName + "' not found.");
        return;
    }
    leaveTarget();
    target = ObjectAddress(OBJECT_MESH, mesh);
    linkedInstances()[mesh].insert(this);
    FloatVector3d* members[3] = {&mesh->pos, &mesh->rot, &mesh->scale};
    const char* keys[3] = {"pos", "rot", "scale"};
    GlueBatch batch;
    for (int i = 0; i < 3; ++i) {
        Override* fresh = new Override;
        point(fresh, *members[i]);
        Override*& slot = overrides[String(keys[i])];
        if (slot) {
            unpublish(slot);
            delete slot;
        }
        slot = fresh;
        publish(fresh, String(keys[i]), luaTable);
    }
}

void Instance::pre() {
    for (auto& entry : overrides) {
        Override* o = entry.second;
        if (!o->enabled) continue;
        o->saved = read(*o);
        write(*o, o->value);
    }
}

void Instance::post() {
    for (auto& entry : overrides)
        if (entry.second->enabled) write(*entry.second, entry.second->saved);
}

void Instance::unlink() {
    for (auto& entry : overrides) {
        unpublish(entry.second);
        delete entry.second;
    }
    overrides.clear();
    leaveTarget();
    // The entry lives on: its glue must stop naming the fields just dropped. A dead name reads
    // as nil, which ends the walk of the table as an argument before it reaches "name", so the
    // entry's own methods would no longer find the instance.
    if (luaTable) script()->bindVariablesToTable(luaTable);
}

void Instance::dropLuaTable() {
    for (auto& entry : overrides) entry.second->luaValue = entry.second->luaEnabled = nullptr;
    if (luaTable) script()->remove(luaTable);
    luaTable = nullptr;
}
