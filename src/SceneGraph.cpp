#include "SceneGraph.hpp"

#include "gl.hpp"

#include "SceneGraphTransform.hpp"
#include "camera.hpp"
#include "currentScene.hpp"
#include "null.hpp"
#include "objects.hpp"
#include "prefetch.hpp"
#include "sort.hpp"

namespace {

// Multiplies onto the current OpenGL matrix, like the matrix type's own operations.
struct GlMatrixOps {
    void translate(float x, float y, float z) { glTranslatef(x, y, z); }
    void rotateX(float a) { glRotatef(a, 1, 0, 0); }
    void rotateY(float a) { glRotatef(a, 0, 1, 0); }
    void rotateZ(float a) { glRotatef(a, 0, 0, 1); }
    void scale(float x, float y, float z) { glScalef(x, y, z); }
};

void setDrawList(SceneGraphNode* node, bool on) {
    node->drawList = on;
    const SafeArray<SceneGraphNode>& children = node->children;
    for (size_t i = 0; i < children.size(); ++i) {
        prefetchAhead(children, i, 8, 64);
        setDrawList(children[i], on);
    }
}

// The sort key of a child: a mesh's squared distance from the current camera
// to the centre of its world box, every other kind 0.
float distanceKey(const SceneGraphNode* child) {
    if (child->address.type != OBJECT_MESH) return 0;
    const Object* mesh = static_cast<const Object*>(child->address.pointer);
    const Camera* camera = currentCamera();
    DoubleVector3d eye = camera ? camera->pos : DoubleVector3d();
    const Box3d& box = mesh->worldBox;
    FloatVector3d centre((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2, (box.minZ + box.maxZ) / 2);
    DoubleVector3d d = eye - centre;
    float x = static_cast<float>(d.x), y = static_cast<float>(d.y), z = static_cast<float>(d.z);
    return (x * x + y * y) + z * z;
}

// OpenGL's own model-view stack is short (32 matrices on Mesa) and a level
// may nest its nodes far deeper. A walk pushes onto it while it has room,
// keeping some for what the callbacks push; past that, a node keeps its
// parent's matrix itself and loads it back.
constexpr int callbackMatrices = 4;
int stackRoom = 0;  // matrices the stack still takes, during a walk

struct SavedModelview {
    bool pushed = false;
    GLfloat matrix[16];
};

void saveModelview(SavedModelview& saved) {
    saved.pushed = stackRoom > callbackMatrices;
    if (saved.pushed) {
        glPushMatrix();
        --stackRoom;
    } else {
        glGetFloatv(GL_MODELVIEW_MATRIX, saved.matrix);
    }
}

void restoreModelview(const SavedModelview& saved) {
    if (saved.pushed) {
        glPopMatrix();
        ++stackRoom;
    } else {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(saved.matrix);
    }
}

// A mesh drawn in skin pieces is called back once per piece.
void callBack(void (*callback)(ObjectAddress), const ObjectAddress& address) {
    Object* mesh = address.type == OBJECT_MESH ? static_cast<Object*>(address.pointer) : nullptr;
    if (mesh && mesh->pieceCount >= 2) {
        for (int piece = 0; piece < mesh->pieceCount; ++piece) {
            mesh->currentPiece = piece;
            callback(address);
        }
        return;
    }
    callback(address);
}

}  // namespace

Array<SceneGraphNode*> pathToTop(SceneGraphNode* top, SceneGraphNode* node) {
    Array<SceneGraphNode*> path;
    for (SceneGraphNode* at = node; at && at != top; at = at->parent) path.push_back(at);
    return path;
}

SceneGraphNode& SceneGraphNode::operator=(const SceneGraphNode& other) {
    if (&other == this) return *this;
    drawList = other.drawList;
    address = other.address;
    parent = other.parent;
    size_t first = children.size();
    children = other.children;
    for (size_t i = first; i < children.size(); ++i) children[i]->parent = this;
    return *this;
}

SceneGraphNode** SceneGraphNode::sceneGraphNode() {
    if (address.type == OBJECT_NULL) return &static_cast<NullObject*>(address.pointer)->node;
    if (address.type == OBJECT_MESH) return &static_cast<Object*>(address.pointer)->node;
    return nullptr;
}

void SceneGraph::clearDrawList(SceneGraphNode* node) { setDrawList(node ? node : &root, false); }

void SceneGraph::enableDrawList(SceneGraphNode* node) { setDrawList(node ? node : &root, true); }

int SceneGraph::remove(SceneGraphNode* node) {
    if (!node || node == &root) return 1;
    // The nodes made for shapes have no parent reference although the root
    // lists them: they leave the root, so no node outlives its element.
    SceneGraphNode* parent = node->parent ? node->parent : &root;
    for (SceneGraphNode* child : node->children) {
        parent->children.push_back(child);
        child->parent = parent;
    }
    node->children.clear();  // the moved children are the parent's now
    for (size_t i = 0; i < parent->children.size(); ++i) {
        if (parent->children[i] == node) {
            parent->children.erase(static_cast<int>(i));
            break;
        }
    }
    return 1;
}

void SceneGraph::enterName(const String& name, SceneGraphNode* node) {
    forgetName(node);
    auto taken = nodeNames.find(name);
    if (taken != nodeNames.end()) enteredNames_.erase(taken->second);
    nodeNames[name] = node;
    enteredNames_[node] = name;
}

void SceneGraph::forgetName(const SceneGraphNode* node) {
    auto entered = enteredNames_.find(node);
    if (entered == enteredNames_.end()) return;
    auto entry = nodeNames.find(entered->second);
    if (entry != nodeNames.end() && entry->second == node) nodeNames.erase(entry);
    enteredNames_.erase(entered);
}

bool SceneGraph::nonstatic(SceneGraphNode* node) {
    for (SceneGraphNode* at : pathToTop(&root, node)) {
        switch (at->address.type) {
            case OBJECT_NULL:
            case OBJECT_IK_ROOT:
            case OBJECT_IK_JOINT:
            case OBJECT_IK_EFFECTOR:
                return true;
            case OBJECT_MESH:
                if (static_cast<Object*>(at->address.pointer)->flags & OBJECT_FLAG_STATIC) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

void SceneGraph::draw(void (*callback)(ObjectAddress), bool afterTransform) {
    const int outerRoom = stackRoom;  // a callback may walk another graph
    GLint depth = 0, limit = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &limit);
    stackRoom = limit - depth;
    // Indexed: a callback may add top-level nodes.
    for (size_t i = 0; i < root.children.size(); ++i) {
        prefetchAhead(root.children, i, 8, 64);
        prefetchThrough(
            root.children, i, 4, [](const SceneGraphNode* node) { return node->address.pointer; }, 192);
        drawRecurse(callback, root.children[i], afterTransform);
    }
    stackRoom = outerRoom;
}

void SceneGraph::drawRecurse(void (*callback)(ObjectAddress), SceneGraphNode* node, bool afterTransform) {
    // A node called back before its transform needs the transform only for its
    // children: without any, it would be pushed and popped again at once.
    const bool placesChildren = afterTransform || !node->children.empty();
    NodeTransform own;
    if (placesChildren) own = nodeTransform(node->address, NodeUse::drawing);
    if (node->drawList && !afterTransform) callBack(callback, node->address);
    if (!placesChildren) {
        if (node->children.empty()) return;
        own = nodeTransform(node->address, NodeUse::drawing);  // the call hung children under it
    }

    glMatrixMode(GL_MODELVIEW);
    SavedModelview parentMatrix;
    saveModelview(parentMatrix);
    GlMatrixOps gl;
    applyOwn(own, gl, true);

    // An effector sits at the end of its chain, wherever it hangs: from its
    // root's place when the root is not its parent.
    bool placedAtRoot = false;
    SavedModelview ownMatrix;
    if (own.chain) {
        if (own.chain->node != node->parent) {
            saveModelview(ownMatrix);
            glLoadIdentity();
            if (Camera* camera = currentCamera()) camera->transform();
            modelviewTransform(&root, own.chain->node);
            placedAtRoot = true;
        }
        applyChain(own.chain, gl, NodeUse::drawing);
    }

    if (node->drawList && afterTransform) callBack(callback, node->address);

    // Nearer meshes first; one child needs no order.
    if (node->children.size() == 1) {
        drawRecurse(callback, node->children[0], afterTransform);
    } else if (!node->children.empty()) {
        Array<SortItem> keys;
        keys.reserve(node->children.size());
        for (size_t i = 0; i < node->children.size(); ++i)
            keys.push_back(SortItem{static_cast<float>(i), distanceKey(node->children[i])});
        Array<int> order = sort.sort(keys, true);
        Array<SceneGraphNode*> children(node->children.begin(), node->children.end());
        for (int i : order) drawRecurse(callback, children[i], afterTransform);
    }

    if (placedAtRoot) restoreModelview(ownMatrix);
    restoreModelview(parentMatrix);
}

void SceneGraph::modelviewTransform(SceneGraphNode* top, SceneGraphNode* node) {
    Array<SceneGraphNode*> path = pathToTop(top, node);
    GlMatrixOps gl;
    for (size_t i = path.size(); i-- > 0;) applyForward(path[i]->address, gl, NodeUse::drawing);
}

Matrix4d4d SceneGraph::getMatrix(SceneGraphNode* top, SceneGraphNode* node) { return getMatrixMain(top, node, false); }

Matrix4d4d SceneGraph::getMatrixReverse(SceneGraphNode* top, SceneGraphNode* node) {
    return getMatrixMain(top, node, true);
}

Matrix4d4d SceneGraph::getMatrixMain(SceneGraphNode* top, SceneGraphNode* node, bool reverse) {
    Array<SceneGraphNode*> path = pathToTop(top, node);
    Matrix4d4d m;
    m.loadIdentity();
    for (size_t i = path.size(); i-- > 0;) {
        if (reverse)
            applyInverse(path[i]->address, m, NodeUse::drawing, ChainOrder::firstToLast);
        else
            applyForward(path[i]->address, m, NodeUse::drawing);
    }
    return m;
}
