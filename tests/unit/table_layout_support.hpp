#pragma once

// The fields of an element's obj entry as a line of text: their names in the
// order they are registered, a sub-table's fields in braces after its key,
// and, when asked, each field's type after a colon (f float, i int, b bool,
// s text, m method).

#include <string>

#include "LuaType.hpp"
#include "level_test_support.hpp"

namespace tablelayout {

inline std::string typeLetter(const LuaType& field) {
    switch (field.type) {
        case LuaType::FLOAT_VAR:
            return "f";
        case LuaType::INT_VAR:
            return "i";
        case LuaType::BOOL_VAR:
            return "b";
        case LuaType::STRING_VAR:
            return "s";
        case LuaType::FUNCTION:
            return "m";
        default:
            return "?" + std::to_string(field.type);
    }
}

inline std::string layout(const LuaType& table, bool typed) {
    std::string text;
    for (const LuaType* record : table.children) {
        if (!record) continue;  // the slot of a removed record
        const LuaType& field = *record;
        if (!text.empty()) text += " ";
        text += field.name;
        if (field.type == LuaType::TABLE)
            text += "{" + layout(field, typed) + "}";
        else if (typed)
            text += ":" + typeLetter(field);
    }
    return text;
}

// Publishes a new element of that name in a level of its own and gives its
// entry's layout.
template <class Element>
std::string published(const char* name = "e", bool typed = false) {
    leveltest::ObjTableLevel l;
    Element element;
    element.name = name;
    EXPECT_EQ(l.scene.luaUpload(&element), 1);
    const LuaType* entry = l.scene.luaObj->child(String(name));
    return entry ? layout(*entry, typed) : "no entry";
}

}  // namespace tablelayout
