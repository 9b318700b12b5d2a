// One Lua binding record: a field of a published table (a live variable, a constant,
// a C function or a sub-table), or one converted argument of a Lua-facing C function.
#pragma once

#include "Containers.hpp"
#include "HelperLibString.hpp"

struct lua_State;

// The signature of every C function that Lua can call.
typedef int (*LuaFunction)(lua_State*);

// The 8-byte value slot; which member is meaningful depends on the record's type code.
union LuaValue {
    void* pointer;          // codes 0, 2, 3, 5, 6, 12: address of the bound variable
    double number;          // code 1
    bool boolean;           // code 9
    int integer;            // code 10
    unsigned int uinteger;  // code 13
    LuaFunction function;   // code 8 (null for function values read from argument tables)
};

class LuaType {
public:
    // Type codes. A default record holds NONE, which matches none of 0 to 13.
    enum Code {
        NONE = -1,
        DOUBLE_VAR = 0,     // double variable, live
        NUMBER = 1,         // number argument
        FLOAT_VAR = 2,      // float variable, live
        BOOL_VAR = 3,       // bool variable, live
        TABLE = 4,          // table (binding or argument)
        INT_VAR = 5,        // int variable, live
        STRING_VAR = 6,     // String variable, live
        STRING = 7,         // string constant or argument (in text)
        FUNCTION = 8,       // C function, or a function value inside an argument table
        BOOL = 9,           // bool constant or argument
        INT = 10,           // int constant
        INT_TABLE = 11,     // table at an integer key (intKey)
        UNSIGNED_VAR = 12,  // unsigned variable, live
        UNSIGNED = 13       // unsigned constant
    };

    LuaValue value;
    String text;                  // code 7: the text; "" otherwise
    int type;                     // one of Code
    unsigned slot = 0;            // its index in its list when last looked for; checked before use
    LuaType* parent;              // table record holding this field; null at top level and for arguments
    bool pending;                 // true until the record's Lua table exists
    unsigned holes = 0;           // null slots in children, left by removals until enough are closed at once
    SafeArray<LuaType> children;  // fields of a table record / entries of a table argument; owned
    String name;                  // Lua key; "" for integer keys
    int intKey;                   // integer key (code 11 records, numeric keys of argument tables)
    int remapIndex;               // glue number: index in the host's variableRemap; -1 until uploaded

    LuaType() : type(NONE), parent(nullptr), pending(true), intKey(0), remapIndex(-1) { value.number = 0; }
    LuaType(const LuaType& other);
    LuaType(LuaType&& other) noexcept;  // takes the children over
    LuaType& operator=(const LuaType& other);

    // True for the codes reached through the variable glue (0, 2, 3, 5, 6, 12). Inline: every
    // record published or glued asks it several times.
    bool isPointer() const { return isPointerCode(type); }
    static bool isPointerCode(int code) {
        return code == DOUBLE_VAR || code == FLOAT_VAR || code == BOOL_VAR || code == INT_VAR || code == STRING_VAR ||
               code == UNSIGNED_VAR;
    }

    // How many tables hold this record (0 for a top-level one), and the record that many
    // steps up its parents (0: the record itself).
    int depth() const;
    const LuaType* ancestor(int steps) const;

    // The first child whose name is n, or null (used to read fields of table arguments,
    // such as the "name" of an engine object's table in a method call).
    LuaType* child(const String& n);
    const LuaType* child(const String& n) const;
};
