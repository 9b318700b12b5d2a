/*
 * Saves the current level, reports the outcome, and ties success to the undo history.
 */
#include "editorSave.hpp"

#include "editor.hpp"
#include "level.hpp"

bool saveLevelHL(Path path, bool references) {
    const bool saved = level->save(path, references);
    if (saved)
        editor.editorWarning("Level saved successfully!");
    else
        editor.editorError("Level save error");
    return saved;
}

bool Editor::saveLevel() {
    const bool saved = saveLevelHL(level->path, true);
    // A failed save leaves the edits unsaved, so takeCloseRequest can still ask.
    if (saved) undoHistory.markSaved();
    return saved;
}
