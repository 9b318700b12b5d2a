#include "services_text.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Log.hpp"
#include "ScriptConsole.hpp"
#include "conf.hpp"
#include "element_script.hpp"
#include "level.hpp"
#include "script.hpp"

Text text;

namespace {

// GLUT_BITMAP_8_BY_13: every glyph advances 8 pixels; lines are 13 apart with
// the baseline 10 below a line's top.
const int cellWidth = 8;
const int lineHeight = 13;
const int baseline = 10;

// The lines of the text up to its first zero byte.
std::vector<std::string> linesOf(const String& s) {
    std::vector<std::string> lines;
    std::string rest(s.c_str());
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = rest.find('\n', start);
        lines.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

bool Text::init() {
    if (fonts == 0) fonts = 1;
    drawable = glutGet(GLUT_INIT_STATE) != 0;
    if (!drawable) logs()[logText].write("default font load error");
    return drawable;
}

bool Text::scriptInit() {
    script()->add(String("text"));
    script()->add(String("font"));
    return true;
}

void Text::draw2d(float x, float y, String s) {
    if (fonts == 0 || !drawable || !conf) return;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    // Window positions are always valid, so text that starts off the window
    // still shows its visible part.
    float height = static_cast<float>(conf->currentHeight);
    std::vector<std::string> lines = linesOf(s);
    for (size_t i = 0; i < lines.size(); ++i) {
        glWindowPos2f(x, height + y - baseline - static_cast<float>(i) * lineHeight);
        for (unsigned char c : lines[i]) glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c);
    }
    glPopAttrib();
}

FloatVector2d Text::getSize(int font, String s) {
    if (font < 0 || font >= fonts) {
        console()->write("ERROR: trying to get size of a font that doesn't exist");
        console()->write(String("FontID: ") + font);
        console()->write("Text: " + s);
        return FloatVector2d(0, 0);
    }
    std::vector<std::string> lines = linesOf(s);
    // Blank lines at either end take no room.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    return FloatVector2d(static_cast<float>(widest * cellWidth), static_cast<float>(lines.size() * lineHeight));
}

// The panel kinds publish their name only.
int Level::luaUpload(Panel* panel) { return publishName(luaObj, panel->name); }
int Level::luaUpload(TextPanel* panel) { return publishName(luaObj, panel->name); }
int Level::luaUpload(Thumbnails* thumbnails) { return publishName(luaObj, thumbnails->name); }
int Level::luaUpload(VideoPanel* panel) { return publishName(luaObj, panel->name); }

int Level::luaRemove(Panel* panel) {
    dropLuaEntry(luaObj, panel->name, panel, sizeof *panel);
    return 1;
}
