#include "EditorTextbox.hpp"

#include <algorithm>
#include <cmath>

#include "Text.hpp"
#include "editor.hpp"
#include "keyboardMac.hpp"
#include "panel.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

EditorTextbox textbox;

namespace {

// The cursor's blink phase in degrees: one blink is 360, 36 frames at 60 per second.
float blinkPhase = 0;

int length(const String* text) { return static_cast<int>(text->size()); }

// A script read from a file may hold UTF-8: the cursor steps over, and
// backspace removes, a whole character, so that no edit splits one. Bytes
// that form no character go one by one.
unsigned char byteAt(const String& text, int i) { return static_cast<unsigned char>(text[static_cast<size_t>(i)]); }

// The length of the well-formed character that starts at i, 0 when none does.
int characterAt(const String& text, int i) {
    const unsigned char lead = byteAt(text, i);
    const int bytes = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (bytes == 0 || i + bytes > length(&text)) return 0;
    for (int k = 1; k < bytes; ++k)
        if ((byteAt(text, i + k) & 0xC0) != 0x80) return 0;
    return bytes;
}

// Where the character that holds the index starts: the index itself unless it
// lies inside a character of several bytes.
int characterStart(const String& text, int index) {
    for (int start = index - 1; start >= 0 && start >= index - 3; --start)
        if (start + characterAt(text, start) > index) return start;
    return index;
}

// The index one character before or after the index (within 0 and the length).
int characterBefore(const String& text, int index) { return index > 0 ? characterStart(text, index - 1) : 0; }
int characterAfter(const String& text, int index) {
    return index < length(&text) ? index + std::max(1, characterAt(text, index)) : index + 1;
}

}  // namespace

void EditorTextbox::init() {
    textPanel = Editor::add("textpanel", "textpanel");
    TextPanel* shown = textAt(textPanel);
    shown->pos = FloatVector3d(0, 0, 91);
    shown->color = Color(1, 0, 0, 1);
    shown->percent = false;
    shown->visible = false;

    cursorPanel = Editor::add("cursor", "panel");
    Panel* bar = panelAt(cursorPanel);
    bar->pos = FloatVector3d(0, 0, 91);
    bar->scale = FloatVector2d(2, static_cast<float>(text.leading(-1)));
    bar->color = Color(1, 1, 1, 1);
    bar->percent = false;
    bar->visible = false;

    target = nullptr;
    preferredColumn = -1;
    cursor = 0;
}

int EditorTextbox::lineStart(int index) const {
    const size_t feed = index > 0 ? target->rfind('\n', static_cast<size_t>(index - 1)) : String::npos;
    return feed == String::npos ? 0 : static_cast<int>(feed) + 1;
}

void EditorTextbox::moveLine(int direction) {
    const int start = lineStart(cursor);
    if (preferredColumn == -1) preferredColumn = cursor - start;
    int lineBegin;
    if (direction < 0) {
        if (start == 0) return;  // the first line
        lineBegin = lineStart(start - 1);
    } else {
        const size_t feed = target->find('\n', static_cast<size_t>(cursor));
        if (feed == String::npos) return;  // the last line
        lineBegin = static_cast<int>(feed) + 1;
    }
    const size_t lineEnd = target->find('\n', static_cast<size_t>(lineBegin));
    const int end = lineEnd == String::npos ? length(target) : static_cast<int>(lineEnd);
    cursor = characterStart(*target, std::min(lineBegin + preferredColumn, end));
}

void EditorTextbox::type(const TypedKey& key) {
    if (!target || key.ctrl) return;
    cursor = std::clamp(cursor, 0, length(target));
    Panel* bar = cursorPanel.pointer ? panelAt(cursorPanel) : nullptr;
    switch (key.code) {
        case 13:
            target->insert(static_cast<size_t>(cursor), 1, '\n');
            cursor++;
            preferredColumn = -1;
            break;
        case keyBackspace:
            if (cursor > 0) {
                const int start = characterBefore(*target, cursor);
                target->erase(static_cast<size_t>(start), static_cast<size_t>(cursor - start));
                cursor = start;
                preferredColumn = -1;
            }
            break;
        case keyArrowRight:
            // Past the end until the next key or frame brings it back.
            cursor = characterAfter(*target, cursor);
            if (bar) bar->color.a = 1;
            preferredColumn = -1;
            break;
        case keyArrowLeft:
            cursor = characterBefore(*target, cursor);
            if (bar) bar->color.a = 1;
            preferredColumn = -1;
            break;
        case keyArrowUp:
            moveLine(-1);
            break;
        case keyArrowDown:
            moveLine(1);
            break;
        default:
            if (key.code >= 32 && key.code <= 126) {
                target->insert(static_cast<size_t>(cursor), 1, static_cast<char>(key.code));
                cursor++;
            }
            break;
    }
}

void EditorTextbox::perframe() {
    TextPanel* shown = textAt(textPanel);
    Panel* bar = panelAt(cursorPanel);
    shown->pos = pos;
    shown->color = color;
    shown->visible = visible;
    shown->fontIndex = font;
    bar->pos.z = pos.z;
    bar->visible = visible;

    blinkPhase = std::fmod(blinkPhase + 10.0f * engineTime.timeScale, 360.0f);
    bar->color.a = std::sin(blinkPhase * 3.14159265f / 180.0f);

    if (!target || !visible) return;
    cursor = std::clamp(cursor, 0, length(target));

    // The lines step by the leading of the font the text is drawn in, so the
    // bar stays on the cursor's line in either font.
    const int drawn = shown->measuringFont();
    const float leading = static_cast<float>(text.leading(drawn));
    const int start = lineStart(cursor);
    const int line = static_cast<int>(std::count(target->begin(), target->begin() + start, '\n'));
    bar->pos.x = pos.x + text.getSize(drawn, target->substr(start, cursor - start)).x;
    bar->pos.y = pos.y - static_cast<float>(line) * leading;
    bar->scale.y = leading;

    if (!keysTakenElsewhere())
        for (size_t i = 0; i < keyboard.typed.size(); ++i) type(keyboard.typed[i]);

    if (shown->caption != *target) shown->setText(*target);
}
