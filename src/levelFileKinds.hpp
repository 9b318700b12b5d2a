#pragma once

// The kinds of element a level file holds, reached through an address: the
// save writes a record of each, and what a load brought is taken away by them.

#include "ObjectAddress.hpp"
#include "camera.hpp"
#include "curve.hpp"
#include "ikchain.hpp"
#include "light.hpp"
#include "null.hpp"
#include "objects.hpp"

// Calls visit with the element the address names when it is of a kind a
// level file holds (mesh, light, null, camera, inverse-kinematics root,
// joint or effector, curve); does nothing for any other address.
template <class Visit>
void visitFileKind(const ObjectAddress& address, Visit visit) {
    void* element = address.pointer;
    if (!element) return;
    switch (address.type) {
        case OBJECT_MESH:
            visit(*static_cast<Object*>(element));
            break;
        case OBJECT_LIGHT:
            visit(*static_cast<Light*>(element));
            break;
        case OBJECT_NULL:
            visit(*static_cast<NullObject*>(element));
            break;
        case OBJECT_CAMERA:
            visit(*static_cast<Camera*>(element));
            break;
        case OBJECT_IK_ROOT:
            visit(*static_cast<IkRoot*>(element));
            break;
        case OBJECT_IK_JOINT:
            visit(*static_cast<IkJoint*>(element));
            break;
        case OBJECT_IK_EFFECTOR:
            visit(*static_cast<IkEffector*>(element));
            break;
        case OBJECT_CURVE:
            visit(*static_cast<Curve*>(element));
            break;
        default:
            break;
    }
}
