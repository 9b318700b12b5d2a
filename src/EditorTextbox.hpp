#pragma once

// The editor's multi-line text box: a text panel that shows a text it edits in
// place and a blinking cursor bar. Keys typed since the last frame act in the
// order typed: printable characters, enter, backspace and the four arrows.
// Up and down keep the column of the first of a run of them across shorter
// lines. The box edits nothing until it has a target and is visible.

#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

struct TypedKey;

class EditorTextbox {
public:
    int preferredColumn = -1;  // kept while moving up and down; -1 when none
    ObjectAddress textPanel;
    ObjectAddress cursorPanel;
    int cursor = 0;     // a character index into the target, 0 to its length
    FloatVector3d pos;  // the text's top-left corner and depth
    Color color{0, 0, 0, 0};
    int font = 0;
    String* target = nullptr;
    bool visible = false;

    // Makes the two elements, hidden; no target, the cursor at 0.
    void init();
    // Places and shows (or hides) the elements and, while visible with a
    // target, applies this frame's keys to the target and shows the result.
    void perframe();
    // One key applied to the target (none ignores it; ctrl keys are commands,
    // not text). The cursor is first brought within the text.
    void type(const TypedKey& key);

private:
    // The index where the line holding the index starts.
    int lineStart(int index) const;
    // Up (-1) or down (+1) one line, keeping preferredColumn.
    void moveLine(int direction);
};

extern EditorTextbox textbox;
