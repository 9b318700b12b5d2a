// The Lua table keyboard: every field bound live to the keyboard record.

#include "keyboardMac.hpp"
#include "script.hpp"

namespace {

void addKey(LuaType* table, const char* name, bool* held, bool* down, bool* up) {
    String base(name);
    script()->add(base, held, table);
    script()->add(base + "Down", down, table);
    script()->add(base + "Up", up, table);
}

}  // namespace

bool KEYBOARD::scriptInit() {
    LuaType* table = script()->add(String("keyboard"));
    script()->add(String("keyDown"), &keyDown, table);
    script()->add(String("keyNumber"), &keyNumber, table);
    script()->add(String("keyDownExtended"), &keyDownExtended, table);
    addKey(table, "enter", &enter, &enterDown, &enterUp);
    addKey(table, "space", &space, &spaceDown, &spaceUp);
    addKey(table, "backspace", &backspace, &backspaceDown, &backspaceUp);
    addKey(table, "escape", &escape, &escapeDown, &escapeUp);
    addKey(table, "shift", &shift, &shiftDown, &shiftUp);
    addKey(table, "arrowDown", &arrowDown, &arrowDownDown, &arrowDownUp);
    addKey(table, "arrowUp", &arrowUp, &arrowUpDown, &arrowUpUp);
    addKey(table, "arrowLeft", &arrowLeft, &arrowLeftDown, &arrowLeftUp);
    addKey(table, "arrowRight", &arrowRight, &arrowRightDown, &arrowRightUp);
    addKey(table, "ctrl", &ctrl, &ctrlDown, &ctrlUp);
    addKey(table, "option", &option, &optionDown, &optionUp);
    addKey(table, "alt", &alt, &altDown, &altUp);
    addKey(table, "tab", &tab, &tabDown, &tabUp);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        char name[2] = {letter, 0};
        addKey(table, name, letterHeld(letter), letterDown(letter), letterUp(letter));
    }
    return true;
}
