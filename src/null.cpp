/*
 * Makes a null follow its constraint targets, draws it and turns it into a level record. Updating
 * takes one member per slot from the resolved targets, so drawing and saving afterwards use the
 * copied values. Saving goes through a mesh-type record that holds no vertices.
 */
#include "null.hpp"

#include "gl.hpp"

#include "ObjectAddress.hpp"
#include "crossMark.hpp"
#include "drawTransform.hpp"
#include "ikchain.hpp"
#include "levelFile.hpp"
#include "objects.hpp"

namespace {

// The own member of the target that a slot copies, or null when the target
// is of a kind that is not copied or was never found.
const FloatVector3d* targetMember(const HeldAddress& target, int slot) {
    if (!target || !target->pointer) return nullptr;
    // The type tag decides the cast, so a tag that disagreed with the pointer would read the wrong
    // class.
    switch (target->type) {
        case OBJECT_NULL: {
            const NullObject* n = static_cast<const NullObject*>(target->pointer);
            return slot == 0 ? &n->pos : slot == 1 ? &n->rot : &n->scale;
        }
        case OBJECT_IK_ROOT: {
            const IkRoot* r = static_cast<const IkRoot*>(target->pointer);
            return slot == 0 ? &r->pos : slot == 1 ? &r->rot : &r->scale;
        }
        case OBJECT_IK_JOINT: {
            const IkJoint* j = static_cast<const IkJoint*>(target->pointer);
            return slot == 0 ? &j->pos : slot == 1 ? &j->rot : &j->scale;
        }
        default:
            return nullptr;
    }
}

}  // namespace

void NullObject::update() {
    FloatVector3d* own[3] = {&pos, &rot, &scale};
    // Slot 0 is position, 1 rotation, 2 scale: a target in slot 1 alone changes only rot. The
    // target's stored values are copied without its parents' transforms, and a null result keeps
    // the old value.
    for (int slot = 0; slot < 3; ++slot)
        if (const FloatVector3d* value = targetMember(constraintTargets[slot], slot)) *own[slot] = *value;
}

void NullObject::draw() {
    if (!visible) return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslateRotateScale(pos, rot, scale);
    drawCross(FloatVector3d());
    glPopMatrix();
}

void NullObject::drawRaw() {
    if (visible) drawCross(FloatVector3d());
}

void NullObject::getObj(Object& record) const {
    // This sets material and lightmap to -1 but leaves script name, slots, vertices and channels
    // alone, hence the assignments below.
    fillRecordHead(record, RECORD_NULL, false, depth, name, pos, rot, scale);
    record.scriptName = String();
    for (int slot = 0; slot < 3; ++slot) record.constraintSlots[slot] = constraintSlots[slot];
    record.vertices.clear();
    record.vertexCount = 0;
    record.channels = channels;
    record.useBase = useBase;
    record.basePos = basePos;
    record.baseRot = baseRot;
    record.baseScale = baseScale;
}

int NullObject::write(std::ostream* out) const { return writeAsObjectRecord(*this, out); }

int NullObject::size() const { return objectRecordSize(*this); }
