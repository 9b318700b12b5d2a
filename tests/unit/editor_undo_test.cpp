// The editor's undo history: the cursor over the pairs of Lua texts, what a
// new edit drops, and the reports when there is nothing to undo or redo.

#include "EditorUndo.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor.hpp"
#include "editor_test_support.hpp"
#include "level.hpp"

namespace {

using scripttest::eval;
using scripttest::lastMessage;

// A pair whose texts count their runs in the Lua global runs.
void addCounted(EditorUndo& history, const std::string& name) {
    history.add("runs = (runs or '') .. 'u" + name + "'", "runs = (runs or '') .. 'r" + name + "'");
}

}  // namespace

TEST(EditorUndo, NothingToUndoOrRedoIsReportedAndChangesNothing) {
    EditedLevel edited;
    EditorUndo& history = editor.undoHistory;
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(lastMessage(), "Editor Error: Coulden't undo, no actions have transpired");
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(lastMessage(), "Editor Error: Coulden't redo, no undos have occured");
    EXPECT_EQ(history.index, -1);
    EXPECT_EQ(history.redoIndex, 0);

    // One edit undone twice: the second undo only reports.
    scripttest::host()->run("runs = nil");
    addCounted(history, "A");
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(history.index, -1);
    EXPECT_EQ(eval("runs"), "uA");
}

TEST(EditorUndo, TheCursorRunsEachTextOnceAndANewEditDropsTheUndoneOnes) {
    EditedLevel edited;
    EditorUndo& history = editor.undoHistory;
    scripttest::host()->run("runs = nil");
    addCounted(history, "A");
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(eval("runs"), "uArA");
    EXPECT_EQ(history.index, 0);
    EXPECT_EQ(history.redoIndex, 1);

    addCounted(history, "B");
    EXPECT_TRUE(history.undo());
    addCounted(history, "C");
    ASSERT_EQ(history.undoScripts.size(), 2u);
    EXPECT_EQ(history.undoScripts[1], "runs = (runs or '') .. 'uC'");
    EXPECT_EQ(history.redoScripts[1], "runs = (runs or '') .. 'rC'");
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(lastMessage(), "Editor Error: Coulden't redo, no undos have occured");
    EXPECT_EQ(history.index, 1);
    EXPECT_EQ(history.redoIndex, 2);
}

TEST(EditorUndo, ALuaErrorStillMovesTheCursor) {
    EditedLevel edited;
    EditorUndo& history = editor.undoHistory;
    history.add("error('undo failed')", "error('redo failed')");
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(history.index, -1);
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(history.index, 0);
    EXPECT_FALSE(history.replaying);
}

TEST(EditorUndo, ARedoThatCreatesRecordsNoSecondPair) {
    EditedLevel edited;
    EditorUndo& history = editor.undoHistory;
    history.add("level.delete('cube')", "editor.add('cube')");
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.redo());
    EXPECT_EQ(edited.scene.objectMap.count("cube"), 1u);
    EXPECT_EQ(history.undoScripts.size(), 1u);
    EXPECT_EQ(history.index, 0);
}

// Edits are unsaved while the edits in effect differ from those at the last
// open or save: undoing back to them or redoing up to them leaves none, and a
// new edit in place of an undone one is never the saved one again.
TEST(EditorUndo, UnsavedEditsAreThoseInEffectSinceTheLastSave) {
    EditedLevel edited;
    EditorUndo& history = editor.undoHistory;
    EXPECT_FALSE(history.unsavedEdits());
    addCounted(history, "A");
    EXPECT_TRUE(history.unsavedEdits());
    history.markSaved();
    EXPECT_FALSE(history.unsavedEdits());
    addCounted(history, "B");
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(history.unsavedEdits());
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.unsavedEdits());
    EXPECT_TRUE(history.redo());
    EXPECT_FALSE(history.unsavedEdits());

    EXPECT_TRUE(history.undo());
    addCounted(history, "C");
    EXPECT_TRUE(history.unsavedEdits());
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.unsavedEdits());
}
