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

// A filled rectangle between the corners (x0, y0) and (x1, y1), blended by its alpha.
void drawConsoleRectangle(float x0, float y0, float x1, float y1, const FloatVector4d& color) {
    pushOverlayProjection(static_cast<float>(conf->currentWidth), static_cast<float>(conf->currentHeight));
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(color.x, color.y, color.z, color.w);
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0);
    glVertex3f(x1, y0, 0);
    glVertex3f(x1, y1, 0);
    glVertex3f(x0, y1, 0);
    glEnd();
    glPopAttrib();
    popOverlayProjection();
}

// Dark enough that the console's white, red and green read over the brightest scene.
const FloatVector4d consoleBacking(0, 0, 0, 0.75f);

// The newest rows of the message list, the newest lowest, in the colour of
// their line: a line with line feeds takes a row for each of its lines (its
// last lowest), and only the rows that can show are split off, so one huge
// message costs a frame no more than a window full of text.
void drawMessageRows(const ScriptConsole& console, const ConsoleLayout& layout, float columns) {
    int row = 1;
    for (int i = static_cast<int>(console.messages.size()) - 1; i >= 0 && row <= layout.shownRows; --i) {
        const ConsoleMessage& message = console.messages[i];
        const String line = message.fromEngine ? message.text : "> " + message.text;
        const String visible = consoleVisiblePart(line, columns, static_cast<float>(layout.shownRows));
        Array<String> parts = visible.explode("\n");
        if (message.fromEngine)
            glColor4f(0.9f, 0, 0, 0.9f);
        else
            glColor4f(0.9f, 0.9f, 0.9f, 0.9f);
        for (int p = static_cast<int>(parts.size()) - 1; p >= 0 && row <= layout.shownRows; --p, ++row)
            text.draw2d(layout.left, layout.promptY + row * layout.pitch, parts[p]);
    }
}

// The backings, the statistics, the prompt with its cursor, the newest lines
// and the tracked expressions, where consoleLayout puts them.
void drawConsoleBody(ScriptConsole& console, ConsoleCursor& cursor, const String& statistics) {
    float width = static_cast<float>(conf->currentWidth);
    float height = static_cast<float>(conf->currentHeight);

    // Tracked expressions run first: their heights shape the layout.
    const Array<String> tracked = consoleTrackedLines();
    Array<FloatVector2d> trackedSizes;
    Array<float> trackedHeights;
    for (const String& line : tracked) {
        trackedSizes.pushBack(text.getSize(0, line));
        trackedHeights.pushBack(trackedSizes.back().y);
    }
    int statisticsRows = 0;
    for (char c : statistics)
        if (c == '\n') ++statisticsRows;
    const ConsoleLayout layout =
        consoleLayout(width, height, static_cast<float>(text.leading(0)), statisticsRows, trackedHeights);

    drawConsoleRectangle(layout.left - 5, 0, layout.right, layout.bodyBottom, consoleBacking);
    float trackedWidth = 0;
    for (int i = 0; i < layout.trackedShown; ++i) trackedWidth = std::max(trackedWidth, trackedSizes[i].x);
    if (layout.trackedShown > 0)
        drawConsoleRectangle(width - trackedWidth - 15, layout.trackedTop, width - 5, -height + 2, consoleBacking);

    // Only what fits is drawn: a glyph is at least a pixel wide and a row at
    // least a pixel tall.
    const float columns = width - layout.left;
    glColor4f(1, 1, 1, 0.9f);
    text.draw2d(layout.left, layout.statisticsY, consoleVisiblePart(statistics, columns, height));
    text.draw2d(layout.left, layout.promptY, consoleVisiblePart("> " + console.input, columns, 1));

    cursor.offset = clampedOffset(console, cursor);
    cursor.tick += engineTime.timeScale * 5;
    float alpha = math.cos(cursor.tick) > 0 ? 1.0f : 0.0f;
    int before = static_cast<int>(console.input.size()) - cursor.offset;
    float cursorX = layout.left + text.getSize(0, console.input.substr(0, before)).x + 20;
    drawConsoleRectangle(cursorX, layout.promptY, cursorX + 1, layout.promptY - 15, FloatVector4d(1, 1, 1, alpha));

    drawMessageRows(console, layout, columns);

    glColor4f(0, 0.9f, 0, 0.9f);
    float stacked = 0;
    for (int i = 0; i < layout.trackedShown; ++i) {
        stacked += trackedSizes[i].y + 2;
        text.draw2d(width - trackedSizes[i].x - 10, -height + stacked + 7, tracked[i]);
    }
}

}  // namespace

ConsoleCursor& consoleCursor() {
    static ConsoleCursor cursor;
    return cursor;
}

ConsoleLayout consoleLayout(float width, float height, float pitch, int statisticsRows,
                            const Array<float>& trackedHeights) {
    // Depths below the top edge, made y coordinates at the end.
    const float margin = 5;
    ConsoleLayout layout;
    // A wide window keeps the left of the picture free; a narrow one gives the column what it has.
    layout.left = std::min(400.0f, std::max(2 * margin, width - 620));
    layout.right = width - margin;
    layout.pitch = pitch;
    layout.statisticsY = -margin;
    const float statisticsBottom = margin + static_cast<float>(statisticsRows) * pitch + margin;
    // The tracked lines take no more than the column leaves over three rows of messages and the prompt.
    const float smallestBody = statisticsBottom + 4 * pitch + 2 * margin;
    float stacked = 0;
    for (float lineHeight : trackedHeights) {
        if (smallestBody + stacked + lineHeight + 2 + 7 + 3 > height) break;
        stacked += lineHeight + 2;
        ++layout.trackedShown;
    }
    const float trackedTop = height - 7 - stacked - 3;
    const float bodyBottom = layout.trackedShown > 0 ? trackedTop - margin : height - margin;
    const float promptTop = bodyBottom - 3 - pitch;
    const int fitting = pitch > 0 ? static_cast<int>((promptTop - statisticsBottom) / pitch) : 0;
    layout.shownRows = std::max(0, std::min(consoleShownLines, fitting));
    layout.promptY = -promptTop;
    layout.bodyBottom = -bodyBottom;
    layout.trackedTop = -trackedTop;
    return layout;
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

    const String statistics = consoleStatisticsText();
    ConsoleCursor& cursor = consoleCursor();
    // Every key typed since the last frame acts, in order; a copy each, as a typed line runs
    // Lua in between.
    if (eye == 0)
        for (size_t i = 0; i < keyboard.typed.size(); ++i) consoleTypedKey(*this, cursor, TypedKey(keyboard.typed[i]));
    drawConsoleBody(*this, cursor, statistics);
}
