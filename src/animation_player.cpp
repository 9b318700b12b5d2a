// The per-frame animation player: the current level's keyframe channels
// blended into their nodes, then the nodes' constraints.

#include "camera.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"

Animation animation;

namespace {

// One node: the clear pass over all its channels completes before any
// channel adds, so every float a contributing channel drives is the sum of
// all of them. A channel whose name drives no float takes part in neither.
template <class Node>
void animateNode(Node* node, int type) {
    for (ObjectAnimation& channel : node->channels) {
        channel.perframe();
        if (!channel.changed && !channel.playing) continue;
        if (float* target = getValuePointer(node, channel.channel)) *target = 0;
    }
    for (ObjectAnimation& channel : node->channels) {
        if (!channel.changed && !channel.playing) continue;
        if (float* target = getValuePointer(node, channel.channel)) interpolate(&channel, target);
    }
    constraints(ObjectAddress(type, node), node->constraintTargets[0], node->constraintTargets[1],
                node->constraintTargets[2], &node->pos, &node->rot, &node->scale);
}

template <class Node>
void animateList(const Array<Node*>& nodes, int type) {
    for (Node* node : nodes) animateNode(node, type);
}

}  // namespace

void Animation::perframe() {
    if (!level) return;
    animateList(level->nonstaticObjects, OBJECT_MESH);
    animateList(level->nulls, OBJECT_NULL);
    animateList(level->ikRoots, OBJECT_IK_ROOT);
    animateList(level->ikJoints, OBJECT_IK_JOINT);
    animateList(level->ikEffectors, OBJECT_IK_EFFECTOR);
}

void constraints(ObjectAddress self, const HeldAddress& positionTarget, const HeldAddress& rotationTarget,
                 const HeldAddress&, FloatVector3d* positionOut, FloatVector3d* rotationOut, FloatVector3d*) {
    if (!level) return;
    SceneGraph& graph = level->sceneGraph;
    // A target whose name the load did not find has a kind but no element.
    if (positionTarget && positionTarget->pointer)
        *positionOut = graph.localPos(self, graph.globalPos(*positionTarget));
    if (rotationTarget && rotationTarget->pointer)
        *rotationOut = graph.localRot(self, graph.globalRot(*rotationTarget));
}
