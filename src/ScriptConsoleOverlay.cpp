#include "ScriptConsoleOverlay.hpp"

#include "gl.hpp"

#include <algorithm>
#include <vector>

#include "HelperLibMath.hpp"
#include "Text.hpp"
#include "conf.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "overlayProjection.hpp"
#include "script.hpp"
#include "timeingMac.hpp"

namespace {

struct TimerLine {
    const char* label;
    const char* name;
};

const TimerLine timerLines[] = {
    {"script: ", "script"},       {"     syncto: ", "syncto"}, {"     syncfrom: ", "syncfrom"},
    {"total render: ", "render"}, {"     sort: ", "sort"},     {"     glow: ", "glow"},
    {"overhead: ", "overhead"},   {"     update: ", "update"}, {"     console: ", "console"},
    {"     os: ", "os"},          {"     swap: ", "swap"},     {"collide: ", "collide"},
    {"audio: ", "audio"},         {"picking3d: ", "picking"},  {"picking2d: ", "picking2d"},
};

// The cursor offset as it applies to the current input: never past its start.
int clampedOffset(const ScriptConsole& console, const ConsoleCursor& cursor) {
    return std::min<int>(cursor.offset, static_cast<int>(console.input.size()));
}

// The first k counted from `from` in steps of `step` (down to 1 or up to the
// message count) whose message, k places from the end, is a typed line; 0 when none.
int typedLineFrom(const ScriptConsole& console, int from, int step) {
    int n = static_cast<int>(console.messages.size());
    for (int k = from; k >= 1 && k <= n; k += step)
        if (!console.messages[n - k].fromEngine) return k;
    return 0;
}

void drawCursorBar(float x, float y, float alpha, float width, float height) {
    pushOverlayProjection(width, height);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, alpha);
    glBegin(GL_QUADS);
    glVertex3f(x + 20, y, 0);
    glVertex3f(x + 21, y, 0);
    glVertex3f(x + 21, y - 15, 0);
    glVertex3f(x + 20, y - 15, 0);
    glEnd();
    glPopAttrib();
    popOverlayProjection();
}

// The prompt, its cursor, the newest lines and the tracked expressions.
void drawConsoleBody(ScriptConsole& console, ConsoleCursor& cursor) {
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);
    float lineHeight = text.getSize(0, "XYZ").y;
    float promptY = -height + lineHeight + 5 + 450;

    // Only what fits is drawn: a glyph is at least a pixel wide and a line at least a pixel
    // tall, so one huge message costs a frame no more than a window full of text.
    auto fitting = [&](const String& line) { return consoleVisiblePart(line, width - 400, height); };

    glColor4f(1, 1, 1, 0.9f);
    text.draw2d(400, promptY, fitting("> " + console.input));

    int n = static_cast<int>(console.messages.size());
    int first = n > consoleShownLines ? n - consoleShownLines : 0;
    cursor.offset = clampedOffset(console, cursor);

    cursor.tick += engineTime.timeScale * 5;
    float alpha = math.cos(cursor.tick) > 0 ? 1.0f : 0.0f;
    int before = static_cast<int>(console.input.size()) - cursor.offset;
    float cursorX = 400 + text.getSize(0, console.input.substr(0, before)).x;
    drawCursorBar(cursorX, promptY, alpha, width, height);

    for (int i = n - 1, j = 1; i >= first; --i, ++j) {
        const ConsoleMessage& message = console.messages[i];
        float y = promptY + j * (lineHeight + 5);
        if (message.fromEngine) {
            glColor4f(0.9f, 0, 0, 0.9f);
            text.draw2d(400, y, fitting(message.text));
        } else {
            glColor4f(0.9f, 0.9f, 0.9f, 0.9f);
            text.draw2d(400, y, fitting("> " + message.text));
        }
    }

    glColor4f(0, 0.9f, 0, 0.9f);
    float stacked = 0;
    for (const String& line : consoleTrackedLines()) {
        FloatVector2d size = text.getSize(0, line);
        stacked += size.y + 2;
        text.draw2d(width - size.x - 10, -height + stacked + 7, line);
    }
}

}  // namespace

ConsoleCursor& consoleCursor() {
    static ConsoleCursor cursor;
    return cursor;
}

bool consoleCommandKey(ScriptConsole& console, const TypedKey& key) {
    if (!key.ctrl) return false;
    if (key.code == 'p') {
        console.write(conf->paused ? "ENGINE RESUMED (ctrl-p to pause)" : "ENGINE PAUSED (ctrl-p to resume)");
        conf->paused = !conf->paused;
        return true;
    }
    if (key.code == 'r') {
        console.write("LEVEL RELOADED (ctrl-r)");
        reloadLevel();
        return true;
    }
    return false;
}

String consoleStatisticsText() {
    String stats = String("fps: ") + engineTime.fps + "\n";
    stats += String("  time: ") + engineTime.timeScale + "\n";
    for (const TimerLine& line : timerLines) {
        String name(line.name);
        double elapsed = engineTime.getTimer(name);
        double average = engineTime.getTimerAvg(name);
        double percent = engineTime.getTimerPercent(name);
        stats += String(line.label) + elapsed + "\t[" + average + "] [" + percent + "%]\n";
    }
    float megabytes = lua_gc(script()->state, LUA_GCCOUNT, 0) * (1.0f / 1024.0f);
    stats += String("Lua Memory Usage: ") + megabytes + "MB\n";
    return stats;
}

void consoleHistoryBack(ScriptConsole& console) {
    if (console.historyPos == 0) console.savedInput = console.input;
    int k = typedLineFrom(console, console.historyPos + 1, 1);
    if (k == 0) return;
    console.historyPos = k;
    console.input = console.messages[console.messages.size() - k].text;
}

void consoleHistoryForward(ScriptConsole& console) {
    if (console.historyPos <= 0) return;
    int k = typedLineFrom(console, console.historyPos - 1, -1);
    if (k == 0) {
        console.historyPos = 0;
        console.input = console.savedInput;
        return;
    }
    console.historyPos = k;
    console.input = console.messages[console.messages.size() - k].text;
}

void consoleTypedKey(ScriptConsole& console, ConsoleCursor& cursor, const TypedKey& key) {
    if (consoleCommandKey(console, key)) return;
    // Each key sees the cursor inside the line, and leaves it there.
    cursor.offset = clampedOffset(console, cursor);
    int length = static_cast<int>(console.input.size());
    int offset = cursor.offset;
    switch (key.code) {
        case 13: {
            String line = console.input;
            console.writeUser(line);
            script()->run(line);
            console.input = "";
            console.savedInput = "";
            console.historyPos = 0;
            break;
        }
        case keyBackspace:
            if (offset < length)
                console.input = console.input.substr(0, length - offset - 1) + console.input.substr(length - offset);
            break;
        case keyArrowUp:
            consoleHistoryBack(console);
            break;
        case keyArrowDown:
            consoleHistoryForward(console);
            break;
        case keyArrowLeft:
            cursor.offset++;
            cursor.tick = 0;
            break;
        case keyArrowRight:
            cursor.offset = std::max(0, cursor.offset - 1);
            cursor.tick = 0;
            break;
        default:
            if (key.code >= 32 && key.code <= 126)
                console.input = console.input.substr(0, length - offset) + static_cast<char>(key.code) +
                                console.input.substr(length - offset);
            break;
    }
    cursor.offset = clampedOffset(console, cursor);
}

String consoleVisiblePart(const String& text, float columns, float rows) {
    String visible;
    size_t lineLength = 0, lines = 1;
    for (char c : text) {
        if (c == '\0') break;
        if (c == '\n') {
            if (static_cast<float>(++lines) > rows) break;
            lineLength = 0;
        } else if (static_cast<float>(++lineLength) > columns) {
            continue;
        }
        visible += c;
    }
    return visible;
}

Array<String> consoleTrackedLines() {
    Array<String> lines;
    // A tracked expression may track another; the keys are taken first.
    for (const String& expression : trackedExpressions.indices()) {
        script()->run("trackEval(returnSerialize(" + expression + "))");
        lines.pushBack(expression + "=" + trackedResult);
    }
    return lines;
}

void ScriptConsole::draw() {
    int eye = consoleEye();
    if (keyboard.tabUp && eye == 0) visible = !visible;
    if (!visible) return;

    glDisable(GL_CLIP_PLANE0);
    glDisable(GL_DEPTH_TEST);

    glColor4f(1, 1, 1, 0.9f);
    text.draw2d(400, -5, consoleStatisticsText());

    ConsoleCursor& cursor = consoleCursor();
    // Every key typed since the last frame acts, in order; a copy each, as a typed line runs
    // Lua in between.
    if (eye == 0)
        for (size_t i = 0; i < keyboard.typed.size(); ++i) consoleTypedKey(*this, cursor, TypedKey(keyboard.typed[i]));
    drawConsoleBody(*this, cursor);
}
