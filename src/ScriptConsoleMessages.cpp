/*
 * Stores console lines and copies them to the script log. Both write and writeUser log a line,
 * append it and then trim the list. A write that repeats the newest message only rewrites that
 * line's suffix and returns before the log and the append.
 */
#include "ScriptConsole.hpp"

#include "Log.hpp"

#include <vector>

namespace {

String repeatSuffix(int count) { return String(" [X") + count + "]"; }

}  // namespace

void boundConsoleMessages(ScriptConsole& console) {
    int n = static_cast<int>(console.messages.size());
    if (n <= consoleMessageLimit) return;
    // historyPos counts back from the end, with 1 the newest line; -1 here means that no line is
    // being browsed.
    int browsed = console.historyPos > 0 && console.historyPos <= n ? n - console.historyPos : -1;
    int tailStart = n - consoleKeptTail;
    std::vector<char> keep(n, 0);
    std::fill(keep.begin() + tailStart, keep.end(), 1);
    int typed = 0;
    for (int i = tailStart - 1; i >= 0 && typed < consoleKeptHistory; --i) {
        if (!console.messages[i].fromEngine) {
            keep[i] = 1;
            typed++;
        }
    }
    if (browsed >= 0) keep[browsed] = 1;

    Array<ConsoleMessage> kept;
    int browsedNow = -1;
    for (int i = 0; i < n; ++i) {
        if (!keep[i]) continue;
        if (i == browsed) browsedNow = static_cast<int>(kept.size());
        kept.push_back(std::move(console.messages[i]));
    }
    console.messages.swap(kept);
    // Lines dropped after the browsed one shorten its distance from the end. With 2049 lines,
    // position 2000 and no other typed line before the tail, 1025 lines stay, the browsed one
    // first, so the position becomes 1025.
    if (browsedNow >= 0) console.historyPos = static_cast<int>(console.messages.size()) - browsedNow;
}

ScriptConsole* console() {
    static ScriptConsole instance;
    return &instance;
}

void ScriptConsole::write(String text) {
    if (!messages.empty()) {
        // The newest message of either kind: a write equal to a typed line folds into it.
        String& last = messages.back().text;
        // Three writes of "a" turn the line from "a" into "a [X2]" and then "a [X3]".
        if (repeatCount == -1) {
            if (last == text) {
                last = text + repeatSuffix(2);
                repeatCount = 2;
                return;
            }
        } else if (last == text + repeatSuffix(repeatCount)) {
            repeatCount++;
            last = text + repeatSuffix(repeatCount);
            return;
        } else {
            repeatCount = -1;
        }
    }
    logs()[logScript].write(text);
    messages.pushBack(ConsoleMessage{text, true});
    boundConsoleMessages(*this);
}

void ScriptConsole::writeUser(String text) {
    logs()[logScript].write(text);
    messages.pushBack(ConsoleMessage{text, false});
    boundConsoleMessages(*this);
}
