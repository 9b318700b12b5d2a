/*
 * Keeps one thumbnail per picture file and shows a chosen sequence of them as a grid. The methods
 * that change the sequence or a rotation only set dirty; draw also compares pos, scale and
 * thumbnailSize with their last values, then has layOut compute the cells and doDraw record them.
 * The lists hold plain pointers to thumbnails owned by thumbs, which stay valid while the grid
 * lives because no entry is removed. Positions, drawn sizes and on-screen answers date from the
 * last rebuild, so a change shows in them only after the next draw.
 */
#include "thumbnails.hpp"

#include "gl.hpp"

#include <cmath>

#include "ScriptConsole.hpp"
#include "os.h"
#include "screenLayout.hpp"
#include "script.hpp"
#include "texture.hpp"
#include "textureUnits.hpp"

namespace {

// Rows lie this much more than a thumbnail's width apart, and a column is
// this much wider than one.
const float gap = 20;

// The rotation brought into -180 to 180 in quarter turns, as repeated steps of
// 90 would bring it: every multiple of 90 above 180 ends at 180, every one
// below -180 at -180. Computed in one step, so that no magnitude loops.
float inQuarterTurns(float t) {
    // 200 needs one step and gives 110; 450 needs three and gives 180.
    if (t > 180) return t - 90 * std::ceil((t - 180) / 90);
    if (t < -180) return t + 90 * std::ceil((-180 - t) / 90);
    return t;
}

}  // namespace

Thumbnails::Thumbnails() = default;

// The textures of its pictures are the grid's own: each load makes one.
Thumbnails::~Thumbnails() {
    // The name is still 0 when the grid was never drawn.
    if (glListName != 0) glDeleteLists(glListName, 1);
    for (const auto& thumb : thumbs)
        if (thumb->glTexture != 0) texture.release(static_cast<unsigned int>(thumb->glTexture));
}

bool Thumbnails::add(String file) {
    if (file.empty()) return false;
    // valueOr looks the file up without entering it, so a name that fails the test below leaves no
    // trace in the index.
    const int known = index.valueOr(file, -1);
    if (known == -1) {
        if (!os()->fileExists(Path(file))) {
            console()->write("file " + file + " doesn't exist");
            return false;
        }
        thumbs.push_back(std::make_unique<Thumb>());
        thumbs.back()->file = file;
        index[file] = static_cast<int>(thumbs.size() - 1);
    }
    // A file added twice stands in the set twice but shares one thumbnail, and with it one texture
    // and one rotation.
    visibleSet.push_back(thumbs[static_cast<size_t>(known == -1 ? thumbs.size() - 1 : known)].get());
    dirty = true;
    return true;
}

bool Thumbnails::load(Thumb& thumb, String file) {
    const int made = loadTextureOrSay(file);
    // glTexture keeps its former value on failure.
    if (made == -1) return false;
    thumb.glTexture = made;
    return true;
}

void Thumbnails::draw() {
    // dirty survives while the grid is hidden, so changes made meanwhile cost one rebuild when it
    // is shown again.
    if (!visible) return;
    // Scripts write these fields directly, without a method that could set dirty, so the change
    // has to be found by comparing.
    if (pos.x != lastPos.x || pos.y != lastPos.y || pos.z != lastPos.z) {
        dirty = true;
        lastPos = pos;
    }
    if (scale.x != lastScale.x || scale.y != lastScale.y) {
        dirty = true;
        lastScale = scale;
    }
    if (thumbnailSize != lastThumbnailSize) {
        dirty = true;
        lastThumbnailSize = thumbnailSize;
    }
    if (dirty) {
        layOut();
        // The list name is made once; compiling under it again replaces the old contents.
        if (glListName == 0) glListName = glGenLists(1);
        glNewList(glListName, GL_COMPILE);
        doDraw();
        glEndList();
        dirty = false;
    }
    glCallList(glListName);
}

void Thumbnails::layOut() {
    drawnList.clear();
    cells.clear();
    const float size = thumbnailSize;
    const float width = scale.x;
    // With the defaults, 500 / (64 + 20) is 5.95, so 5 columns and a picsPerRow of 4. A width of
    // 50 gives 0 columns and a picsPerRow of -1, written before the return below.
    const float cols = std::floor(width / (size + gap));
    picsPerRow = luaNumberToInt(cols - 1);
    // A grid too narrow for one column lays nothing out.
    if (visibleSet.empty() || !(cols >= 1)) return;

    const float cellWidth = width / cols;
    // Centres an unrotated picture in its cell: 5 columns in 500 are 100 wide each, which leaves
    // 18 on either side of 64.
    const float margin = (cellWidth - size) * 0.5f;
    const float windowWidth = windowPixelWidth(), windowHeight = windowPixelHeight();
    float c = 0, r = 0;
    for (Thumb* thumb : visibleSet) {
        const float x = cellWidth * c + pos.x + margin;
        const float y = pos.y - (size + gap) * r;
        // Set for pictures off screen as well; for a file in the set twice the later cell's place
        // remains.
        thumb->topLeft = FloatVector2d(x, y);

        const float t = inQuarterTurns(thumb->rotation);
        const float e1 = thumb->texExtent1.y, e2 = thumb->texExtent2.y;
        Cell cell{thumb, x, y, size, 0.75f * size, {}};
        FloatVector2d* k = cell.corners;
        if (t == 0) {
            k[0] = {0, e1}, k[1] = {1, e2}, k[2] = {1, -1}, k[3] = {0, -1};
        } else if (t == 90) {
            // A quarter turn swaps the sides, 48 by 64 instead of 64 by 48. Rows are 84 apart, so
            // the taller quad still clears the next one.
            cell.w = 0.75f * size, cell.h = size;
            k[0] = {0, -1}, k[1] = {0, e1}, k[2] = {1, e1}, k[3] = {1, -1};
        } else if (t == -90) {
            cell.w = 0.75f * size, cell.h = size;
            k[0] = {1, e1}, k[1] = {1, -1}, k[2] = {0, -1}, k[3] = {0, e1};
        } else if (t == 180) {
            k[0] = {0, -1}, k[1] = {1, -1}, k[2] = {1, e2}, k[3] = {0, e2};
        } else if (t == -180) {
            k[0] = {1, -1}, k[1] = {0, -1}, k[2] = {0, e2}, k[3] = {1, e2};
        } else {
            k[0] = {e2, 0}, k[1] = {1, 0}, k[2] = {1, -1}, k[3] = {e2, -1};
        }
        thumb->drawnSize = FloatVector2d(cell.w, cell.h);

        // y is 0 at the window's top edge and falls downward. In a window 600 high, a cell 48 high
        // is kept for y below 48 and above -600, so one partly scrolled off the top still counts.
        if (x < windowWidth && y > -windowHeight && y - cell.h < 0) {
            if (!thumb->loaded) {
                load(*thumb, thumb->file);
                // Set even when the load failed; otherwise an unreadable file would be tried again
                // at each rebuild.
                thumb->loaded = true;
                const ImageData record = texture.info(thumb->glTexture);
                thumb->texExtent1 = record.texCoords[0];
                thumb->texExtent2 = record.texCoords[1];
            }
            drawnList.push_back(thumb);
            cells.push_back(cell);
        }

        // Cells off screen advance the position too, so scrolling does not reflow the grid. With 5
        // columns, c reaching 5 starts the next row.
        c += 1;
        if (c > cols - 1) {
            r += 1;
            c = 0;
        }
    }
}

void Thumbnails::doDraw() {
    // Leaves unit 0 active, which the enable and the binds below rely on.
    texture2dOff(0, 8);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    for (const Cell& cell : cells) {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(cell.thumb->glTexture));
        glBegin(GL_QUADS);
        glTexCoord2f(cell.corners[0].x, cell.corners[0].y);
        // pos.z is recorded into the list as a number, which is why draw rebuilds when it moves.
        glVertex3f(cell.x, cell.y, pos.z);
        glTexCoord2f(cell.corners[1].x, cell.corners[1].y);
        glVertex3f(cell.x + cell.w, cell.y, pos.z);
        glTexCoord2f(cell.corners[2].x, cell.corners[2].y);
        glVertex3f(cell.x + cell.w, cell.y - cell.h, pos.z);
        glTexCoord2f(cell.corners[3].x, cell.corners[3].y);
        glVertex3f(cell.x, cell.y - cell.h, pos.z);
        glEnd();
    }
}

void Thumbnails::clear() {
    // The thumbnails and their textures stay, so adding a file again needs no second load, and a
    // stored set can still be restored.
    visibleSet.clear();
    dirty = true;
}

namespace {

Array<String> filesOf(const Array<Thumb*>& list) {
    Array<String> files;
    files.reserve(list.size());
    for (const Thumb* thumb : list) files.push_back(thumb->file);
    return files;
}

}  // namespace

Array<String> Thumbnails::currentlyVisible() const { return filesOf(drawnList); }

Array<String> Thumbnails::getVisibleSet() const { return filesOf(visibleSet); }

// Replaces the set stored before; the display does not change, so dirty is left alone.
void Thumbnails::storeVisibleSet() { storedSet = visibleSet; }

void Thumbnails::restoreVisibleSet() {
    // The stored set is kept and can be restored again; if none was stored, the grid becomes
    // empty.
    visibleSet = storedSet;
    dirty = true;
}

void Thumbnails::rotate(String file, float degrees) {
    const int at = index.valueOr(file, -1);
    if (at == -1) return;
    // Kept as given and reduced to quarter turns only in layOut.
    thumbs[static_cast<size_t>(at)]->rotation = degrees;
    dirty = true;
}

const Thumb* Thumbnails::thumb(const String& file) const {
    const int at = index.valueOr(file, -1);
    return at == -1 ? nullptr : thumbs[static_cast<size_t>(at)].get();
}

bool Thumbnails::isThumbVisible(const String& file) const {
    // An unknown file gives null, which matches no entry of drawnList, so the answer is false.
    const Thumb* wanted = thumb(file);
    for (const Thumb* drawn : drawnList)
        if (drawn == wanted) return true;
    return false;
}
