#include "editorLightmapRebuild.hpp"

#include "gl.hpp"

#include "DrawPanels.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "lightmap.hpp"
#include "objects.hpp"
#include "textureLibrary.hpp"

namespace {

bool bakeWithTheBaker(Object* mesh, int width, int height) { return lightmap.build(mesh, width, height); }

}  // namespace

bool (*bakeMeshLightmap)(Object* mesh, int width, int height) = bakeWithTheBaker;

// Every selected mesh in selection order, at its size in lmSizes (an entry of
// 256 x 256 made for a name without one); a failed bake goes on with the next.
// The table changes in memory only: the properties window writes the file.
void Editor::rebuildSelectedLightmaps() {
    for (Object* mesh : selectedObjects) {
        auto entry = lmSizes.find(mesh->name);
        if (entry == lmSizes.end()) entry = lmSizes.emplace(mesh->name, IntVector2d{256, 256}).first;
        bakeMeshLightmap(mesh, entry->second.x, entry->second.y);
    }
    renderLMMode = false;
}

void Editor::requestLightmapRebuild() {
    // With nothing to bake the feed says so in the frame of the key or click,
    // as the other commands on the selection do, not a frame later in the
    // rebuild: a long frame would leave the key unanswered.
    if (selectedObjects.empty()) editorError("Can't build lightmap, no object selected");
    renderLMMode = true;
}

void drawLightmapBanner() {
    if (!renderLMMode) return;
    if (statusTexId == -1) statusTexId = textureLibrary.load(Path("rendering.tga"));
    const float width = static_cast<float>(conf->currentWidth);
    const float height = static_cast<float>(conf->currentHeight);
    windowPixelProjection(width, height);
    flatDrawingState();
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(statusTexId));

    const float x0 = width * 0.5f - 95, y0 = 100 - height;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(x0, y0, 0);
    glTexCoord2f(1, 0);
    glVertex3f(x0 + 190, y0, 0);
    glTexCoord2f(1, -1);
    glVertex3f(x0 + 190, y0 - 50, 0);
    glTexCoord2f(0, -1);
    glVertex3f(x0, y0 - 50, 0);
    glEnd();
}
