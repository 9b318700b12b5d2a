#pragma once

// What the methods of every element table share: the element's name, read
// from the name field of the table a method is called on, and the arguments
// of a method that takes one text.

#include "LuaType.hpp"
#include "ScriptConsole.hpp"
#include "level.hpp"
#include "script.hpp"

// The text of the table's field "name"; "" when the argument is no table or
// the field is missing or not a string.
inline String elementName(const LuaType& table) {
    if (table.type != LuaType::TABLE) return String();
    const LuaType* field = table.child(String("name"));
    return field && field->type == LuaType::STRING ? field->text : String();
}

// The console lines of a method called as obj[name]:method(text).
struct TextMethodLines {
    const char* count;   // not exactly two arguments: the call ends
    const char* types;   // per argument: a first that is no table, a second that is no text (read as "")
    const char* noName;  // the table names no element: the call ends
};

// Reads self and the text of such a method into *text; the element's name,
// or "" when the call ends (after its console line).
inline String textMethodArgs(lua_State* L, const TextMethodLines& lines, String* text) {
    const LuaArgs args = Script::getMethodArgs(L);
    if (args.size() != 2) {
        console()->write(lines.count);
        return String();
    }
    if (args[0].type != LuaType::TABLE) console()->write(lines.types);
    if (args[1].type == LuaType::STRING)
        *text = args[1].text;
    else
        console()->write(lines.types);
    String name = elementName(args[0]);
    if (name.empty()) console()->write(lines.noName);
    return name;
}

// The element of the current level's name map that self names, with the
// method's text in *text; null when the call ends or no element has the name.
template <class Element>
Element* textMethodElement(lua_State* L, const TextMethodLines& lines, Map<String, Element*> Level::*elements,
                           String* text) {
    const String name = textMethodArgs(L, lines, text);
    if (name.empty() || !level) return nullptr;
    return (level->*elements).valueOr(name, nullptr);
}
