#pragma once

// What the methods of every element table share: the element's name, read
// from the name field of the table a method is called on.

#include "LuaType.hpp"
#include "script.hpp"

// The text of the table's field "name"; "" when the argument is no table or
// the field is missing or not a string.
inline String elementName(const LuaType& table) {
    if (table.type != LuaType::TABLE) return String();
    const LuaType* field = table.child(String("name"));
    return field && field->type == LuaType::STRING ? field->text : String();
}

// parent[name] = {name = <bound to name>}; 0 without a parent table.
inline int publishName(LuaType* parent, String& name) {
    if (!parent) return 0;
    Script* host = script();
    host->add(String("name"), &name, host->add(name, parent));
    return 1;
}
