// The object section of a level file: each record becomes a mesh, light,
// null, camera, inverse-kinematics node or curve with a name unique in the
// level, hung into the scene graph by its stored depth, filed into its lists
// and maps (a mesh also into the render lists) and published to Lua.

#include <algorithm>
#include <climits>
#include <memory>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "camera.hpp"
#include "curve.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "levelLoad.hpp"
#include "levelLoadProgressive.hpp"
#include "levelRecordRead.hpp"
#include "levelResolve.hpp"
#include "light.hpp"
#include "material.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "timeingMac.hpp"

namespace {

// An element made from a record: its scene-graph type and where it keeps its node.
struct Made {
    // A default Made, with no element, is the answer for a record that makes nothing: objects()
    // then neither lists nor hangs it, and publish() passes over its type.
    int type = OBJECT_NAME_TAKEN;
    void* element = nullptr;
    // Address of the element's own node pointer, so that objects() can fill it in once the node
    // hangs, without knowing the element's class. Null for a camera.
    SceneGraphNode** node = nullptr;
};

template <class Element>
Made made(int type, Element* element) {
    return {type, element, &element->node};
}

// A stored index moved past what the level held before; -1 stays -1, and
// one that would leave the int range reads as none.
int rebased(int stored, long long base) {
    // Tested before the addition, since with a base of 5 a stored -1 would otherwise become 4, a
    // real entry.
    if (stored == -1) return -1;
    // The sum is made in long long, so it can't overflow: 2147483647 with a base of 1 gives
    // 2147483648, which the range test turns into -1.
    const long long index = stored + base;
    return index >= 0 && index <= INT_MAX ? static_cast<int>(index) : -1;
}

template <class Node>
void takeTransform(Node* node, const Object& record) {
    node->name = record.name;
    node->pos = record.pos;
    node->rot = record.rot;
    node->scale = record.scale;
}

template <class Node>
void takeBasePose(Node* node, const Object& record) {
    node->useBase = record.useBase;
    node->basePos = record.basePos;
    node->baseRot = record.baseRot;
    node->baseScale = record.baseScale;
}

// The slots already carry the new names of renamed targets, because objects() rewrites them before
// it calls makeElement().
template <class Node>
void takeSlots(Node* node, const Object& record) {
    for (int s = 0; s < 3; ++s) node->constraintSlots[s] = record.constraintSlots[s];
}

// The record's element, made and entered in its list and map. The record's
// own mesh becomes the element of kind 0; the other kinds take what is
// theirs from it. Memory running out on the way leaves nothing behind.
Made makeElement(Level& level, std::unique_ptr<Object>& record, ObjectRecordExtras& extras, int version) {
    Object& r = *record;
    switch (r.kind) {
        case RECORD_MESH: {
            Object* mesh = record.get();
            // The record gives up the mesh only after the level has taken it; released earlier,
            // the mesh would leak if entering it threw. The other kinds keep their unique_ptr
            // until enterElement() is done for the same reason.
            enterElement(mesh, level.objects, level.objectMap);
            record.release();
            return made(OBJECT_MESH, mesh);
        }
        case RECORD_POINT_LIGHT:
        case RECORD_SPOT_LIGHT: {
            std::unique_ptr<Light> light(new Light);
            light->name = r.name;
            light->pos = r.pos;
            light->rot = r.rot;
            // A light has no scale of its own: its record carries the falloff start, falloff stop
            // and cone in the three scale values.
            light->falloffStart = r.scale.x;
            light->falloffStop = r.scale.y;
            light->cone = r.scale.z;
            // The rest of the light's settings come packed in one vertex: colour in the position,
            // intensity, umbra and shadow switch in the normal, spread in u. The shadow is on only
            // for exactly 1.
            const Vertex& v = extras.lightVertex;
            light->color = v.pos;
            light->intensity = v.normal.x;
            light->umbra = v.normal.y;
            light->shadow = v.normal.z == 1.0f;
            light->spread = v.uv.x;
            light->spot = r.kind == RECORD_SPOT_LIGHT;
            light->flags = r.flags;
            enterElement(light.get(), level.lights, level.lightMap);
            return made(OBJECT_LIGHT, light.release());
        }
        case RECORD_NULL: {
            std::unique_ptr<NullObject> null(new NullObject);
            takeTransform(null.get(), r);
            takeSlots(null.get(), r);
            null->kind = r.kind;
            null->flags = r.flags;
            // Moved, not copied: for every kind but the mesh the record is thrown away at the end
            // of its turn in objects().
            null->channels = std::move(r.channels);
            takeBasePose(null.get(), r);
            enterElement(null.get(), level.nulls, level.nullMap);
            return made(OBJECT_NULL, null.release());
        }
        case RECORD_CAMERA: {
            // Reachable only through its node; a version-1 file gives it none, so it is not kept.
            if (version != 2) return Made();
            std::unique_ptr<Camera> camera(new Camera);
            camera->name = r.name;  // not looked up by; kept for the save
            camera->pos = DoubleVector3d(r.pos.x, r.pos.y, r.pos.z);
            camera->rot = DoubleVector3d(r.rot.x, r.rot.y, r.rot.z);
            // The camera enters no list or map of the level, so after this return only the load's
            // list of made elements and the scene-graph node point to it.
            return {OBJECT_CAMERA, camera.release(), nullptr};
        }
        case RECORD_IK_ROOT: {
            std::unique_ptr<IkRoot> root(new IkRoot);
            takeTransform(root.get(), r);
            takeBasePose(root.get(), r);
            root->jointNames = std::move(extras.jointNames);
            takeSlots(root.get(), r);
            root->channels = std::move(r.channels);
            enterElement(root.get(), level.ikRoots, level.ikRootMap);
            return made(OBJECT_IK_ROOT, root.release());
        }
        case RECORD_IK_JOINT: {
            std::unique_ptr<IkJoint> joint(new IkJoint);
            takeTransform(joint.get(), r);
            takeBasePose(joint.get(), r);
            joint->length = extras.length;
            joint->rootName = extras.rootName;
            joint->tail = extras.tail;
            joint->channels = std::move(r.channels);
            enterElement(joint.get(), level.ikJoints, level.ikJointMap);
            return made(OBJECT_IK_JOINT, joint.release());
        }
        case RECORD_IK_EFFECTOR: {
            std::unique_ptr<IkEffector> effector(new IkEffector);
            // An effector takes neither a base pose nor constraint slots from its record, unlike
            // the root.
            takeTransform(effector.get(), r);
            effector->rootName = extras.rootName;
            effector->channels = std::move(r.channels);
            enterElement(effector.get(), level.ikEffectors, level.ikEffectorMap);
            return made(OBJECT_IK_EFFECTOR, effector.release());
        }
        case RECORD_CURVE: {
            std::unique_ptr<Curve> curve(new Curve);
            curve->name = r.name;
            curve->position = r.pos;
            curve->rotation = r.rot;
            curve->scale = r.scale;
            curve->drawn = extras.drawn;
            curve->closed = extras.closed;
            curve->points = std::move(extras.points);
            enterElement(curve.get(), level.curves, level.curveMap);
            return made(OBJECT_CURVE, curve.release());
        }
        default:  // the obsolete kind and unknown kinds make nothing
            return Made();
    }
}

// Puts a loaded mesh into the render lists its flags, its material and the
// file version call for; false when it has no material.
class Placement {
public:
    Placement(Level& level, Object& mesh, int version) : level(level), mesh(mesh), version(version) {}

    // Needs the mesh's scene-graph node to be hung already, as choose() may ask the graph about
    // it, and sets the material that the private tests read.
    bool place() {
        int& f = mesh.flags;
        // The inside-box test wins over the static flag. The change is made in the mesh's own
        // flags, so publish(), which is given those, treats the mesh as non-static too.
        if ((f & OBJECT_FLAG_STATIC) && (f & OBJECT_FLAG_INSIDE_BOX_TEST)) f &= ~OBJECT_FLAG_STATIC;
        mesh.collide = f & OBJECT_FLAG_COLLIDE;
        if (mesh.collide) level.collideObjects.push_back(&mesh);
        if (f & OBJECT_FLAG_NO_FOG) mesh.noFog = true;
        if (f & OBJECT_FLAG_NOCLIP) mesh.noclip = true;
        // Both tests stand before the material is fetched by index. A mesh that fails has already
        // entered the collide list; objects() then refuses the load.
        if (!level.materialAt(mesh.material) || mesh.material >= level.materialCount) {
            logs()[logMain].write("error, object " + mesh.name + " doesn't have a material " + String(int(mesh.kind)));
            return false;
        }
        material = level.materials[mesh.material];
        choose(f & OBJECT_FLAG_STATIC, f & OBJECT_FLAG_WATER, f & OBJECT_FLAG_TRANSPARENT, alphaTexture());
        return true;
    }

private:
    Level& level;
    Object& mesh;
    int version;
    Material* material = nullptr;

    // The material's diffuse texture has an alpha channel.
    bool alphaTexture() const {
        const int slot = material->textureSlots[SLOT_DIFFUSE];
        // The sign is tested first, because a slot of -1 cast to unsigned would turn into a huge
        // index.
        return slot >= 0 && static_cast<unsigned int>(slot) < level.textureCount &&
               static_cast<size_t>(slot) < level.textures.size() && level.textures[slot].bytesPerPixel == 4;
    }

    bool cubeMapped() const {
        for (int s = SLOT_LAYER1; s < SLOT_COUNT; ++s)
            if (material->textureSlots[s] == -1) return false;
        return true;
    }

    bool reflective() const {
        const FloatVector4d& r = material->reflectivity;
        return r.x > 0 || r.y > 0 || r.z > 0 || r.w > 0;
    }

    void user() { material->addUser(&mesh); }

    void nonstatic() {
        level.nonstaticObjects.push_back(&mesh);
        user();
    }

    // The first matching rule wins, so a mesh enters at most one of the four render lists. Only
    // meshes in the nonstatic list, and transparent or alpha ones that aren't static, are also
    // registered as users of their material here.
    void choose(bool isStatic, bool water, bool transparent, bool alpha) {
        const bool environmentMap = material->shader & 2;
        if (environmentMap && cubeMapped() && !transparent && !alpha) return nonstatic();
        // Envelopes or channels overrule the static flag, so such a mesh goes to the nonstatic
        // list. Files of version 1 skip this rule and are sorted by the block below.
        if (isStatic && !transparent && version == 2 && !alpha &&
            (namesATarget(mesh) || !mesh.envelopes.empty() || !mesh.channels.empty()))
            return nonstatic();
        if (!isStatic && !transparent && mesh.noclip && !alpha) return nonstatic();
        if (transparent || version == 1 || !isStatic || alpha) {
            if (reflective() && !water && !transparent && !environmentMap && !alpha) {
                level.reflectiveObjects.push_back(&mesh);
            } else if ((transparent || alpha) && !water) {
                level.transparentObjects.push_back(&mesh);
                if (!isStatic) user();
            } else if (isStatic && !water) {
                // Only version-1 meshes get here: a transparent or alpha one was taken by the
                // branch above, and an opaque static one of version 2 doesn't enter this block.
                level.staticObjects.push_back(&mesh);
            } else {
                // Takes the opaque non-static meshes left over and every water mesh that entered
                // the block, even a transparent one, since the three branches above all exclude
                // water.
                nonstatic();
            }
            return;
        }
        // What is left is static, opaque and not of version 1. It joins a list here only if the
        // scene graph counts its node as nonstatic; otherwise it stays out of all four.
        if (mesh.node && level.sceneGraph.nonstatic(mesh.node)) nonstatic();
    }
};

const char* kindName(int kind) {
    // Indexed by the record kind, so the order must follow the RECORD_ values, with the curve
    // last; a new kind needs its name at its own number.
    static const char* const names[] = {"mesh",
                                        "point light",
                                        "spot light",
                                        "null",
                                        "camera",
                                        "inverse-kinematics root",
                                        "obsolete record",
                                        "inverse-kinematics joint",
                                        "inverse-kinematics effector",
                                        "curve"};
    return kind >= 0 && kind <= RECORD_CURVE ? names[kind] : "record of unknown kind";
}

// Visibility from the flags word, then the obj entry of a named element
// that is not static, and the level's water mesh.
void publish(Level& level, const Made& element, int flags, const String& name) {
    const bool visible = flags & OBJECT_FLAG_VISIBLE;
    const bool published = !name.empty() && !(flags & OBJECT_FLAG_STATIC);
    switch (element.type) {
        case OBJECT_MESH: {
            Object* mesh = static_cast<Object*>(element.element);
            mesh->visible = visible;
            if (published) level.luaUpload(mesh);
            // A static water mesh counts as well, though it gets no Lua entry. With several named
            // water meshes the last one loaded stays.
            if (!name.empty() && (flags & OBJECT_FLAG_WATER)) level.water = mesh;
            break;
        }
        case OBJECT_LIGHT:
            if (published) level.luaUpload(static_cast<Light*>(element.element));
            break;
        case OBJECT_NULL:
            if (published) level.luaUpload(static_cast<NullObject*>(element.element));
            break;
        case OBJECT_IK_ROOT:
            static_cast<IkRoot*>(element.element)->visible = visible;
            if (published) level.luaUpload(static_cast<IkRoot*>(element.element));
            break;
        case OBJECT_IK_JOINT:
            static_cast<IkJoint*>(element.element)->visible = visible;
            if (published) level.luaUpload(static_cast<IkJoint*>(element.element));
            break;
        case OBJECT_IK_EFFECTOR:
            static_cast<IkEffector*>(element.element)->visible = visible;
            break;
        case OBJECT_CURVE:
            if (published) level.luaUpload(static_cast<Curve*>(element.element));
            break;
        default:  // cameras have no entry
            break;
    }
}

}  // namespace

// Handles one record per turn: read, shift indices, settle the name, make the element, hang it,
// place it, publish it. The first bad record ends the load, with the elements made so far still in
// the level and in the list of made ones.
bool LevelLoad::objects() {
    engineTime.startTimerSingle("OBJECTS");
    const Array<uint32_t> entries = table(SECTION_OBJECTS);
    // Room for every element made: one entered in the level is in the list, whatever runs out later.
    made.reserve(made.size() + entries.size());
    Map<String, String> renamed;  // this load's new names, by the stored ones
    // The node hung last and its depth; the root counts as depth 0, so the first record must have
    // depth 1.
    SceneGraphNode* cursor = &level.sceneGraph.root;
    uint32_t cursorDepth = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
        std::unique_ptr<Object> record(new Object);
        ObjectRecordExtras extras;
        startRecord(SECTION_OBJECTS, i, entries[i]);
        file.seek(entries[i]);
        readObjectRecord(file, version, *record, extras);
        if (!file.ok()) return damaged("object record " + String(i) + " runs past the end of the file");
        const int kind = record->kind;
        const int flags = record->flags;
        // Multiplied in 64 bits: 70000 vertices by 70000 envelopes is 4900000000, which would wrap
        // in 32 bits and slip under the limit.
        const uint64_t weights = static_cast<uint64_t>(record->vertices.size()) * record->envelopes.size();
        if (kind == RECORD_MESH && weights > levelFileWeightLimit)
            return damaged("mesh " + record->name + " would weigh " + String(record->vertices.size()) +
                           " vertices by " + String(record->envelopes.size()) + " envelopes");
        record->material = rebased(record->material, materialBase);
        // The number as the file has it, kept for the log line below, where the shifted one would
        // mean nothing to a reader of the file.
        const int storedLightmap = record->lightmap;
        record->lightmap = rebased(storedLightmap, lightmapBase);

        if (level.objectExists(record->name)) {
            const String stored = record->name;
            record->name =
                level.elementNumbers.firstFree(stored, [&](const String& name) { return level.objectExists(name); });
            // Entered before the slots are rewritten, so a record that targets itself follows its
            // new name. If a stored name is renamed twice, later records follow the newer one.
            renamed[stored] = record->name;
        }
        for (ConstraintSlot& slot : record->constraintSlots) {
            auto found = renamed.find(slot.targetName);
            if (found != renamed.end()) slot.targetName = found->second;
        }
        if (kind == RECORD_MESH && record->lightmap != -1 &&
            (static_cast<unsigned int>(record->lightmap) >= level.lightmapCount ||
             static_cast<size_t>(record->lightmap) >= level.lightmaps.size())) {
            logs()[logMain].write("object " + record->name + " names lightmap " + String(storedLightmap) +
                                  ", which the file does not hold; it gets none");
            record->lightmap = -1;
        }
        // Name, flags and mesh pointer are taken out beforehand, because makeElement() empties the
        // record pointer when it makes a mesh.
        const String name = record->name;
        Object* mesh = kind == RECORD_MESH ? record.get() : nullptr;

        const Made element = makeElement(level, record, extras, version);
        // Noted before the depth checks, so an element whose record is then refused is in the list
        // too.
        if (element.element) made.pushBack(ObjectAddress(element.type, element.element));
        if (element.element && version == 2) {
            const uint32_t depth = extras.depth;
            SceneGraphNode* parent = cursor;
            // One deeper than the cursor means a child of it. Depths 1, 2, 2, 1 give a first node
            // under the root, two children of it, then a second node under the root.
            if (depth == cursorDepth + 1) {
                if (depth > levelFileDepthLimit)
                    return damaged("object record " + String(i) + " hangs deeper than " + String(levelFileDepthLimit) +
                                   " levels");
                cursorDepth = depth;
            } else {
                // Climbs to the last node at the record's depth, whose parent becomes the new
                // node's parent. A depth of 0 climbs to the root, which has none, and is refused
                // below.
                for (; depth < cursorDepth && cursor->parent; --cursorDepth) cursor = cursor->parent;
                parent = cursor->parent;
            }
            if (!parent) {
                console()->write("SCENE GRAPH ERROR");
                return refuse("SCENE GRAPH ERROR: " + String(kindName(kind)) + " '" + name + "' at depth " +
                              String(depth) + " has no record above it");
            }
            std::unique_ptr<SceneGraphNode> hung(new SceneGraphNode);
            hung->address = ObjectAddress(element.type, element.element);
            hung->parent = parent;
            // The unique_ptr lets go only after the parent's list has taken the node, so a failing
            // push_back leaks nothing.
            parent->children.push_back(hung.get());
            SceneGraphNode* node = hung.release();
            cursor = node;
            if (element.node) *element.node = node;
            // Looked up before enterName() puts the new node under this name. A node that was
            // there before this load is noted in displacedNames; one whose element this load made
            // is not.
            SceneGraphNode* named = level.sceneGraph.nodeNames.valueOr(name, nullptr);
            const auto ofThisLoad = [&](const ObjectAddress& a) {
                return named && a.pointer == named->address.pointer;
            };
            if (named && std::none_of(made.begin(), made.end(), ofThisLoad))
                displacedNames.pushBack({name, named, named->address.pointer});
            level.sceneGraph.enterName(name, node);
        }

        // Comes after the hanging, which sets mesh->node. Unlike a missing lightmap, which is only
        // logged, a missing material refuses the load.
        if (mesh && !Placement(level, *mesh, version).place())
            return refuse("mesh '" + name + "' has no material (index " + String(mesh->material) + ")");
        // A mesh passes its current flags, since place() may have cleared the static one; the
        // other kinds pass the flags as read.
        publish(level, element, mesh ? mesh->flags : flags, name);
        updateProgressBar();
    }
    logs()[logMain].write("OBJECTS:" + String(engineTime.getTimerSingle("OBJECTS")));
    return true;
}
