#pragma once

// The script console over the game: the statistics block, the prompt with its
// cursor, the newest lines, the history of typed lines and the tracked
// expressions. ScriptConsole::draw (declared with the console record) runs it
// once per drawing pass; the pieces below are its steps.

#include "HelperLibString.hpp"
#include "ScriptConsole.hpp"
#include "consoleKeys.hpp"
#include "keyboardMac.hpp"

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

// ctrl-p pauses or resumes, ctrl-r reloads the level (lower-case letters only).
// True when the key is one of them.
bool consoleCommandKey(ScriptConsole& console, const TypedKey& key);

// The statistics block: frame rate, time scale, the fifteen timers, Lua memory.
String consoleStatisticsText();

// One key typed at the prompt: a command (consoleCommandKey), enter runs the
// line, backspace, the history (up, down) and the cursor (left, right) edit,
// and a character (a ctrl chord's letter too) is inserted at the cursor.
void consoleTypedKey(ScriptConsole& console, ConsoleCursor& cursor, const TypedKey& key);
void consoleHistoryBack(ScriptConsole& console);
void consoleHistoryForward(ScriptConsole& console);

// What of text can show in a room of that many columns and rows: each line
// cut after `columns` characters, the text after `rows` lines.
String consoleVisiblePart(const String& text, float columns, float rows);

// Runs every tracked expression once and gives its line, e + "=" + result, in key order.
Array<String> consoleTrackedLines();
