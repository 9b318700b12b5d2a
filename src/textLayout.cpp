#include "textLayout.hpp"

#include "gl.hpp"

#include <algorithm>
#include <cmath>

#include "TextFont.hpp"
#include "clientArrays.hpp"
#include "screenLayout.hpp"

namespace {

// Four floats a corner (s, t, x, y), four corners a glyph.
const int cornerFloats = 4, glyphFloats = 4 * cornerFloats;
// Rounding in GL's matrices moves a glyph by far less than this many pixels.
const float margin = 1;

// The glyphs of line [first, first + count) whose ink can reach [low, high]
// along x, pens ascending: those whose pen lies in [low - inkRight, high - inkLeft].
void glyphsWithin(const std::vector<float>& pens, size_t first, size_t count, float low, float high, size_t& from,
                  size_t& to) {
    auto begin = pens.begin() + static_cast<std::ptrdiff_t>(first);
    auto end = begin + static_cast<std::ptrdiff_t>(count);
    from = static_cast<size_t>(std::lower_bound(begin, end, low) - pens.begin());
    to = static_cast<size_t>(std::upper_bound(begin, end, high) - pens.begin());
}

}  // namespace

TextClip currentTextClip(float windowWidth, float windowHeight) {
    TextClip clip{0, windowWidth, -windowHeight, 0};
    if (!glIsEnabled(GL_SCISSOR_TEST)) return clip;
    GLint held[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, held);
    // GL's window coordinates count y up from the bottom edge. A script's scissor box may reach
    // past what an int holds: the edges are added as floats.
    float box[4] = {static_cast<float>(held[0]), static_cast<float>(held[1]), static_cast<float>(held[2]),
                    static_cast<float>(held[3])};
    scissorInOverlayFrame(box);
    const float left = box[0], bottom = box[1];
    clip.left = std::max(clip.left, left);
    clip.right = std::min(clip.right, left + box[2]);
    clip.bottom = std::max(clip.bottom, bottom - windowHeight);
    clip.top = std::min(clip.top, bottom + box[3] - windowHeight);
    return clip;
}

void TextLayout::clear() {
    lines_.clear();
    pens_.clear();
    vertices_.clear();
}

void TextLayout::add(const Font& font, const String& text) {
    for (const std::string& bytes : fontTextLines(text)) {
        Line line;
        line.first = pens_.size();
        // Without its reserved lists a font draws nothing.
        if (font.listBase == 0) {
            lines_.push_back(line);
            continue;
        }
        line.count = bytes.size();
        bool inked = false;
        float pen = 0;
        for (char byte : bytes) {
            const FontGlyph& g = font.glyphs[static_cast<unsigned char>(byte)];
            const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
            const float left = g.offsetX, bottom = g.offsetY - h;
            const float corners[4][cornerFloats] = {{g.texCoords[0], g.texCoords[3], left, bottom},
                                                    {g.texCoords[0], g.texCoords[1], left, g.offsetY},
                                                    {g.texCoords[2], g.texCoords[1], left + w, g.offsetY},
                                                    {g.texCoords[2], g.texCoords[3], left + w, bottom}};
            for (const auto& corner : corners)
                for (int k = 0; k < cornerFloats; ++k) vertices_.push_back(corner[k] + (k == 2 ? pen : 0));
            if (!pens_.empty() && pens_.size() > line.first && pen < pens_.back()) line.pensAscend = false;
            pens_.push_back(pen);
            line.inkLeft = inked ? std::min(line.inkLeft, left) : left;
            line.inkRight = inked ? std::max(line.inkRight, left + w) : left + w;
            line.inkBottom = inked ? std::min(line.inkBottom, bottom) : bottom;
            line.inkTop = inked ? std::max(line.inkTop, g.offsetY) : g.offsetY;
            inked = true;
            pen += g.advance * font.listSpacing;
        }
        // A pen that is not a number finds no order.
        for (size_t i = line.first; i < line.first + line.count; ++i)
            if (std::isnan(pens_[i])) line.pensAscend = false;
        lines_.push_back(line);
    }
}

bool TextLayout::lastTexCoord(float (&st)[2]) const {
    if (vertices_.empty()) return false;
    const float* last = vertices_.data() + vertices_.size() - cornerFloats;
    st[0] = last[0];
    st[1] = last[1];
    return true;
}

void TextLayout::drawLine(size_t j, float x, float y, float z, FloatVector2d rescale, const TextClip& clip) const {
    const Line& line = lines_[j];
    if (line.count == 0) return;
    size_t from = line.first, to = line.first + line.count;
    // Only a line whose ink can reach the clip is drawn; a scale that is not
    // positive, or a value that is not a number, keeps the whole line.
    if (rescale.y > 0 &&
        (y + rescale.y * line.inkTop < clip.bottom - margin || y + rescale.y * line.inkBottom > clip.top + margin))
        return;
    if (rescale.x > 0 && line.pensAscend) {
        const float low = (clip.left - margin - x) / rescale.x - line.inkRight;
        const float high = (clip.right + margin - x) / rescale.x - line.inkLeft;
        if (!std::isnan(low) && !std::isnan(high)) glyphsWithin(pens_, line.first, line.count, low, high, from, to);
    }
    if (from >= to) return;

    glPushMatrix();
    glLoadIdentity();
    glTranslatef(x, y, z);
    glScalef(rescale.x, rescale.y, 1);
    const float* data = vertices_.data() + from * glyphFloats;
    const GLsizei stride = cornerFloats * sizeof(float);
    ClientArrays arrays;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, data);
    glVertexPointer(2, GL_FLOAT, stride, data + 2);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>((to - from) * 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}
