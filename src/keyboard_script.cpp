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
    //: keyboard: the keyboard in this frame, bound live. Keys typed into the shown console reach it too: a game guards
    //:   its keys while the console is shown (How to: guarding keys).
    LuaType* table = script()->add(String("keyboard"));
    //: keyboard.keyDown: the character typed this frame ("a", "B", "7", " ", "+", ...); "" when none.
    script()->add(String("keyDown"), &keyDown, table);
    //: keyboard.keyNumber: the highest code of the keys held: a character code, or backspace 127, option 244, ctrl
    //:   246, the arrows left, up, right and down 247 to 250, insert 251, home 252, page up 253, page down 254, shift
    //:   255 (so a held shift hides every other key); -1 when none is held (0 before the first frame reads the keys, as
    //:   in main()).
    script()->add(String("keyNumber"), &keyNumber, table);
    //: keyboard.keyDownExtended: as keyDown, but "space", "arrowLeft", "arrowRight", "arrowUp", "arrowDown", "escape"
    //:   and "delete" (backspace) name those keys; "" when nothing was typed.
    script()->add(String("keyDownExtended"), &keyDownExtended, table);
    //: keyboard.<a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z>: true while the letter's key is held (either
    //:   case).
    //: keyboard.<a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z>Down: true in the frame the letter's key went down
    //:   (once per press).
    //: keyboard.<a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z>Up: true in the frame the letter's key came up.
    //: keyboard.<enter|space|backspace|escape|tab|shift|ctrl|option|alt>: true while the key is held (alt never is).
    //: keyboard.<enter|space|backspace|escape|tab|shift|ctrl|option|alt>Down: true in the frame the key went down (once
    //:   per press).
    //: keyboard.<enter|space|backspace|escape|tab|shift|ctrl|option|alt>Up: true in the frame the key came up; ctrlUp
    //:   and optionUp are true in every frame the key is not held.
    //: keyboard.<arrowUp|arrowDown|arrowLeft|arrowRight>: true while the arrow key is held.
    //: keyboard.<arrowUp|arrowDown|arrowLeft|arrowRight>Down: true in the frame the arrow key went down (once per
    //:   press).
    //: keyboard.<arrowUp|arrowDown|arrowLeft|arrowRight>Up: true in the frame the arrow key came up.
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
