#pragma once

#include "Containers.hpp"
#include "HelperLibString.hpp"

// One line of the console: an engine message (from write) or a line the author typed (echoed by writeUser).
struct ConsoleMessage {
    String text;
    bool fromEngine = true;
};

// The on-screen channel to the script author. Every subsystem hands it one line per problem; it keeps every
// line and copies it to the script log. The message side lives in ScriptConsoleMessages.cpp; drawing and
// key handling (draw) live in the overlay's own source.
class ScriptConsole {
public:
    // -1 while the newest message is not a folded repeat, else the n of its " [X" n "]" suffix.
    int repeatCount = -1;
    // The lines in arrival order, oldest first, kept within consoleMessageLimit (the script log keeps all).
    Array<ConsoleMessage> messages;

    // Changed only by the overlay's drawing and input handling.
    String input;
    String savedInput;
    int historyPos = 0;
    bool visible = false;

    // Adds an engine message; a run of equal messages folds into one line and reaches the log once.
    void write(String text);
    // Adds a typed line: logged and appended as is, never folded.
    void writeUser(String text);
    // Handles the console keys and draws the overlay (defined by the overlay).
    void draw();
};

// The message list is kept to at most consoleMessageLimit lines: when it grows
// past that, the newest consoleKeptTail lines stay, and of the older lines only
// the newest consoleKeptHistory typed lines (and a line being browsed). The
// script log keeps everything.
const int consoleMessageLimit = 2048;
const int consoleKeptTail = 1024;
const int consoleKeptHistory = 512;

// Drops old lines as described at consoleMessageLimit; a line being browsed
// in the history stays, and the browsing position follows it.
void boundConsoleMessages(ScriptConsole& console);

// The single console, built on first use (often long before the window or the Lua state exist).
ScriptConsole* console();
