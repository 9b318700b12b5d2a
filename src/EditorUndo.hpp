#pragma once

// The editor's undo history: every undoable edit is a pair of Lua source
// texts, one that takes the edit back and one that makes it again, run
// through the script host so that an undo is exactly what a script could
// type. The pairs form one line with a cursor; a new edit drops every edit
// that was undone, and frees the states it kept (editorKept). The history is
// never cleared: it outlives levels and projects and goes with the process.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "Types.hpp"
#include "editorKept.hpp"

class EditorUndo {
public:
    Array<String> undoScripts;  // entry i takes edit i back
    Array<String> redoScripts;  // entry i makes edit i again; as long as undoScripts
    Array<Array<int>> keptBy;   // entry i: the kept states edit i's texts name; as long as undoScripts
    // Entry i is edit i's number, never given to another edit: the edits in
    // effect are named by the last one's number, 0 for none.
    Array<unsigned long> numbers;
    unsigned long lastNumber = 0;
    unsigned long savedNumber = 0;  // the edits in effect when the level was last opened or saved
    int index = -1;                 // the last edit in effect; -1 for none
    int redoIndex = 0;              // the edit redo would make again; always index + 1
    bool replaying = false;         // a redo text is running: add records nothing
    // A drag of the translate, rotate or scale tool under way, and how each
    // selected mesh and light was when it began (editorDrag.cpp).
    struct DragStart {
        // By name: a drag ends with the selection of its release, which may
        // hold other elements than its start.
        String name;
        bool light = false;
        FloatVector3d pos, rot, scale;
        int vertices = -1;  // the kept vertices of a mesh with a sub-object selection (editorKept)
    };
    bool moveRecording = false;
    Array<DragStart> moveStarts;

    // Records a pair, dropping every undone edit first; false (and nothing
    // recorded) while a redo text runs, so a redo that calls a recording
    // operation adds no second pair.
    bool add(String undo, String redo);
    // The same for a step of kept states, which go with it: when it is
    // dropped, or at once when nothing is recorded. A step that changed
    // nothing records nothing.
    bool add(const KeptStep& step);
    // Runs the undo text of the last edit in effect and steps back; false,
    // with an editor error, when there is none.
    bool undo();
    // Runs the redo text of the edit after the cursor and steps forward;
    // false, with an editor error, when nothing was undone.
    bool redo();

    // The level as it is now was opened or saved: the edits in effect are in
    // its file.
    void markSaved();
    // Whether the edits in effect differ from those of the last markSaved: an
    // edit made, or one undone or redone that leaves other edits in effect.
    bool unsavedEdits() const;

private:
    bool record(const String& undo, const String& redo, const Array<int>& kept);
};
