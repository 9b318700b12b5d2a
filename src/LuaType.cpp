/*
 * Copies and moves records so that children which named the source as parent name the new holder
 * instead, and searches the resulting tree: depth and ancestor climb the parent links, child scans
 * one level down by name.
 */
#include "LuaType.hpp"

#include <utility>

LuaType::LuaType(const LuaType& other) : LuaType() { *this = other; }

LuaType::LuaType(LuaType&& other) noexcept
    : value(other.value),
      text(std::move(other.text)),
      type(other.type),
      parent(other.parent),
      pending(other.pending),
      holes(other.holes),
      children(std::move(other.children)),
      name(std::move(other.name)),
      intKey(other.intKey),
      remapIndex(other.remapIndex) {
    // The children stay where they are but the record has a new address, so their links must
    // follow it. Null slots are skipped.
    for (LuaType* c : children)
        if (c && c->parent == &other) c->parent = this;
}

LuaType& LuaType::operator=(const LuaType& other) {
    if (&other == this) return *this;
    value = other.value;
    text = other.text;
    type = other.type;
    parent = other.parent;
    pending = other.pending;
    name = other.name;
    intKey = other.intKey;
    remapIndex = other.remapIndex;
    // SafeArray assignment appends, so start from an empty list for a true copy.
    while (!children.empty()) children.erase(static_cast<int>(children.size()) - 1);
    children = other.children;
    holes = other.holes;  // the copy keeps the empty slots
    // Each copied child took over its original's parent, which is other, not this record.
    for (LuaType* c : children)
        if (c && c->parent == &other) c->parent = this;
    return *this;
}

int LuaType::depth() const {
    int steps = 0;
    for (const LuaType* a = parent; a; a = a->parent) ++steps;
    return steps;
}

// Null when steps exceeds depth(): at depth 1, ancestor(1) is the table and ancestor(2) is null.
const LuaType* LuaType::ancestor(int steps) const {
    const LuaType* a = this;
    while (a && steps-- > 0) a = a->parent;
    return a;
}

LuaType* LuaType::child(const String& n) {
    for (LuaType* c : children)
        if (c && c->name == n) return c;
    return nullptr;
}

const LuaType* LuaType::child(const String& n) const {
    for (const LuaType* c : children)
        if (c && c->name == n) return c;
    return nullptr;
}
