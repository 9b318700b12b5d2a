#include "null.hpp"

#include "ObjectAddress.hpp"

NullObject::~NullObject() {
    for (ObjectAddress* target : constraintTargets) delete target;
}
