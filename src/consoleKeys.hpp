#pragma once

// Who has the keyboard between the script console and the editor, which reads
// keys before the console draws.

// The eye index the console acts on: keys act only while it is 0. The current
// level's camera decides; 0 while there is no level.
int consoleEye();

// Whether the console has the keyboard this frame: shown at the end of the
// frame's tab toggle, when it types every key of the frame into its line. Whoever
// reads keys before the console's drawing (the editor) leaves them alone then, and
// takes those of a frame whose tab hides the console: every key has one owner.
bool consoleTakesKeys();
