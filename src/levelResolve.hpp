#pragma once

// What a level file names by name, bound at the end of a load over every
// element of the level: constraint slots to typed addresses, roots to their
// joints, joints and effectors to their root, skin envelopes to their bones
// with one weight per envelope on each vertex. Lookups never add to a map.

#include "Containers.hpp"
#include "ObjectAddress.hpp"
#include "ikchain.hpp"
#include "level.hpp"
#include "null.hpp"
#include "objects.hpp"

// The address a stored target name and record kind stand for: the element of
// that name in the kind's map, or the kind's type code with no element; type
// 0 for a kind that names no map.
ObjectAddress resolveTarget(const Level& level, const String& name, int kind);

// Gives every named constraint slot of the element a new address; a slot
// without a name keeps what it had.
template <class Element>
void resolveSlots(const Level& level, Element& element) {
    for (int slot = 0; slot < 3; ++slot) {
        const ConstraintSlot& stored = element.constraintSlots[slot];
        if (stored.targetName.empty()) continue;
        element.constraintTargets[slot] = resolveTarget(level, stored.targetName, stored.targetKind);
    }
}

template <class Element>
bool namesATarget(const Element& element) {
    for (const ConstraintSlot& slot : element.constraintSlots)
        if (!slot.targetName.empty()) return true;
    return false;
}

// Every element of the list, as resolveSlots.
template <class List>
void resolveSingleConstraint(Level* level, List list) {
    for (auto* element : *list) resolveSlots(*level, *element);
}
