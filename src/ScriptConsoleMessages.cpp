#include "ScriptConsole.hpp"

#include "Log.hpp"

namespace {

String repeatSuffix(int count) { return String(" [X") + count + "]"; }

} // namespace

ScriptConsole* console() {
    static ScriptConsole instance;
    return &instance;
}

void ScriptConsole::write(String text) {
    if (!messages.empty()) {
        // The newest message of either kind: a write equal to a typed line folds into it.
        String& last = messages.back().text;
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
}

void ScriptConsole::writeUser(String text) {
    logs()[logScript].write(text);
    messages.pushBack(ConsoleMessage{text, false});
}
