/*
 * Keeps the texts, kept states and numbers of the edits in arrays of equal length, with a cursor
 * between what is in effect and what was undone. Both forms of add meet in record, which cuts off
 * undone entries before it appends; undo and redo run a stored text and move the cursor. Unsaved
 * work is told by edit numbers, not positions.
 */
#include "EditorUndo.hpp"

#include "editor.hpp"
#include "script.hpp"

namespace {

void dropAll(const Array<int>& kept) {
    for (int number : kept) dropKept(number);
}

}  // namespace

bool EditorUndo::add(String undo, String redo) { return record(undo, redo, {}); }

bool EditorUndo::add(const KeptStep& step) {
    if (step.changedNothing()) {
        dropAll(step.kept);
        return false;
    }
    return record(step.undo, step.redo, step.kept);
}

bool EditorUndo::record(const String& undo, const String& redo, const Array<int>& kept) {
    if (replaying) {
        dropAll(kept);
        return false;
    }
    // With three edits and index 0 this runs twice and leaves one entry. The states go before
    // keptBy loses the list that names them.
    while (index < static_cast<int>(undoScripts.size()) - 1) {
        dropAll(keptBy.back());
        keptBy.pop_back();
        redoScripts.pop_back();
        undoScripts.pop_back();
        numbers.pop_back();
    }
    ++index;
    ++redoIndex;
    undoScripts.push_back(undo);
    redoScripts.push_back(redo);
    // Popping entries does not turn this count back: save after edit 3, undo it, and a new edit in
    // its place gets 4, so unsavedEdits still sees a difference.
    numbers.push_back(++lastNumber);
    keptBy.push_back(kept);
    return true;
}

bool EditorUndo::undo() {
    if (index == -1) {
        editor.editorError("Coulden't undo, no actions have transpired");
        return false;
    }
    // A Lua error is the console's to show; the cursor moves all the same.
    script()->run(undoScripts[index]);
    --index;
    --redoIndex;
    return true;
}

bool EditorUndo::redo() {
    if (redoIndex == -1) {
        editor.editorWarning("Coulden't redo, no actions have transpired");
        return false;
    }
    if (redoIndex >= static_cast<int>(redoScripts.size())) {
        editor.editorError("Coulden't redo, no undos have occured");
        return false;
    }
    replaying = true;
    script()->run(redoScripts[redoIndex]);
    replaying = false;
    ++redoIndex;
    ++index;
    return true;
}

namespace {

unsigned long inEffect(const EditorUndo& history) { return history.index >= 0 ? history.numbers[history.index] : 0; }

}  // namespace

void EditorUndo::markSaved() { savedNumber = inEffect(*this); }

bool EditorUndo::unsavedEdits() const { return inEffect(*this) != savedNumber; }
