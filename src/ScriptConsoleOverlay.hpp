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

// Where the console's parts lie in a window of width x height (overlay
// coordinates: y from 0 at the top down to -height), so that none lies over
// another at any size: the statistics at the top, the newest lines under them,
// the prompt under the lines, and the tracked expressions in the bottom right
// corner under the prompt. The statistics, lines and prompt share a column
// on a dark backing from the top down to bodyBottom; the tracked expressions
// have a backing of their own. A row of text drawn at y lies between y and
// y - pitch.
struct ConsoleLayout {
    float left = 0;         // x of the column's text
    float right = 0;        // the column backing's right edge
    float pitch = 0;        // the distance between two rows of text
    float statisticsY = 0;  // the statistics' first row
    float promptY = 0;      // the prompt's row
    int shownRows = 0;      // rows of the message list that fit between the statistics and the prompt
    float bodyBottom = 0;   // the column backing's bottom edge
    int trackedShown = 0;   // the tracked lines that fit, counted in key order
    float trackedTop = 0;   // the top edge of their backing (when any is shown)
};
// statisticsRows: the rows of the statistics text; trackedHeights: each
// tracked line's height, in key order.
ConsoleLayout consoleLayout(float width, float height, float pitch, int statisticsRows,
                            const Array<float>& trackedHeights);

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
