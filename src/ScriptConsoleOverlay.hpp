#pragma once

// The script console over the game: the statistics block, the prompt with its
// cursor, the newest lines, the history of typed lines and the tracked
// expressions. ScriptConsole::draw (declared with the console record) runs it
// once per drawing pass; the pieces below are its steps.

#include "HelperLibString.hpp"
#include "ScriptConsole.hpp"

// Lines of the message list drawn at most.
const int consoleShownLines = 40;

// The prompt's cursor, kept for the whole process across show and hide:
// its distance in characters from the end of the input, and the blink phase
// in degrees.
struct ConsoleCursor {
    int offset = 0;
    float tick = 0;
};
ConsoleCursor& consoleCursor();

// The eye index the console acts on: keys act only while it is 0. The current
// level's camera decides; 0 while there is no level.
int consoleEye();

// ctrl-p pauses or resumes, ctrl-r reloads the level (lower-case letters only).
// True when one of them acted.
bool consoleControlKeys(ScriptConsole& console);

// The statistics block: frame rate, time scale, the fifteen timers, Lua memory.
String consoleStatisticsText();

// The first of enter, backspace, up, down, left and right that went down this
// frame acts; without any of them the typed text is inserted at the cursor
// unless insertTyped is false.
void consoleInputKey(ScriptConsole& console, ConsoleCursor& cursor, bool insertTyped = true);
void consoleHistoryBack(ScriptConsole& console);
void consoleHistoryForward(ScriptConsole& console);

// Runs every tracked expression once and gives its line, e + "=" + result, in key order.
Array<String> consoleTrackedLines();
