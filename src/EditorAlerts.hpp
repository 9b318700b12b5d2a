#pragma once

// The editor's three ways of talking to the user, built once by
// Editor::initAlerts: the message feed (fading lines in the bottom-right
// corner, the newest lowest), the confirmation box (a question with Yes,
// No and Cancel over the darkened window) and the file-open list (the image
// files of a folder, one clickable line each). Clicks arrive through the
// overlay's picking as the release callbacks below.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"

// The feed: its messages, oldest first, with 1 for an error and 0 for a
// warning. Each shows from the frame after it came, on a line of its own
// above the newer ones, whatever else is shown, until its display counter,
// which falls from 2 by 0.02 x time per frame (opaque above 1, fading below),
// goes below 0; only the lines that fit between the bars are shown at once,
// and a message past them waits for a line.
struct EditorFeed {
    Array<String> messages;
    Array<int> types;
    // Each message's display counter, beside it in messages.
    Array<float> counters;
    // The lowest line; the lines above it, from the bottom up, are made as
    // more are needed.
    ObjectAddress lowest;
    Array<ObjectAddress> linesAbove;
};
extern EditorFeed editorFeed;

extern ObjectAddress alertsFade, alertBkg, alertText, alertYes, alertNo, alertCancel;
extern void (*yescallback)();
extern void (*nocallback)();

extern ObjectAddress openTitle, openDir, openOK, openOKB, openCancel, openCancelB;
// The list's lines, made on demand and reused by every later opening.
extern Array<ObjectAddress> openFiles;
// The path chosen by the last click on a line ("" before the first).
extern String selectedFile;
extern void (*opencallback)(String);

// The release callbacks of the box's and the list's buttons.
void yesCallback();
void noCallback();
void cancelCallback();
void openOpen();
void openCancelCallback();
