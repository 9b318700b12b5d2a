/*
 * Keeps one list of living holders and passes each notice to them in order of registration.
 */
#include "elementHolders.hpp"

#include <algorithm>

#include "Containers.hpp"

namespace {

// Made on first use: holders register during static initialisation.
Array<ElementHolder*>& holders() {
    // Completed inside the first holder's constructor, so at exit it outlives static holders,
    // whose destructors still use it.
    static Array<ElementHolder*> registered;
    return registered;
}

}  // namespace

ElementHolder::ElementHolder() { holders().pushBack(this); }

ElementHolder::~ElementHolder() {
    Array<ElementHolder*>& all = holders();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void letGoOf(const void* element) {
    // No holder may be created or destroyed during these loops: that changes the array being
    // walked.
    for (ElementHolder* holder : holders()) holder->letGo(element);
}

void letGoOfEach(const Array<const void*>& elements) {
    for (ElementHolder* holder : holders()) holder->letGoOfEach(elements);
}

void letGoOfLevel(const Level& level) {
    for (ElementHolder* holder : holders()) holder->letGoOfLevel(level);
}

void letGoOfTexture(unsigned int name) {
    for (ElementHolder* holder : holders()) holder->letGoOfTexture(name);
}
