/*
 * Shows and edits the material of the single selected mesh: its kind, its texture slots and which
 * of the level's materials it uses. drawMaterial first takes the clicks of the visible window,
 * then refreshes or hides its panels and finally lays them out. A click on a thumbnail opens the
 * file list, whose answer reaches openCallback on a later frame through applyMaterial and
 * applyType. Edits are put on the undo history, and the file's dirty flag asks for a refresh.
 * initMaterial must have filled the parallel lists of names and panels before this.
 */
#include "EditorMaterial.hpp"

#include <algorithm>

#include "ScriptConsole.hpp"
#include "Text.hpp"
#include "conf.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "editorKept.hpp"
#include "level.hpp"
#include "material.hpp"
#include "mouseMac.hpp"
#include "objects.hpp"
#include "panel.hpp"
#include "projectDatabase.hpp"
#include "script.hpp"
#include "textpanel.hpp"
#include "texture_image.hpp"

ObjectAddress materialFade;
bool materialVisible = false;
Array<String> shaderOptions;
// Button i belongs to shaderOptions[i]; both are filled in the same loop of initMaterial.
Array<ObjectAddress> soPanel;
// This and the next three maps are keyed by the kind's name, and entry j of each list belongs to
// the same slot.
Map<String, Array<String>> subOptions;
Map<String, Array<String>> subOptType;
Map<String, Array<ObjectAddress>> optTitle;
Map<String, Array<ObjectAddress>> optBitmaps;
Array<ObjectAddress> matList;
// An index and not a pointer, because the level's materials can change while the file list is
// open; openCallback checks it again.
int applyMaterial = -1;
String applyType = "";
// Asks the next drawMaterial for a refresh. It is separate from the dirty member of a mesh, which
// asks for its geometry to be sent again.
bool dirty = false;

namespace {

// A kind, its slot titles and the material slot each title's thumbnail
// shows (-1: none; the material has no reflection or shininess slot).
struct Kind {
    const char* name;
    Array<const char*> titles;
    Array<int> slots;
};
// The order is part of the meaning: takeClicks writes the button's index into shader for the first
// three kinds and treats index 3 as water, and getShader maps back the same way. The index must be
// below kindCount.
const Kind& kindAt(size_t i) {
    static const Kind kinds[] = {
        {"Standard",
         {"Diffuse", "Specular", "Displacement", "Bump", "Reflection", "Shinyness"},
         {SLOT_DIFFUSE, SLOT_SPECULAR, SLOT_DISPLACEMENT, SLOT_BUMP, -1, -1}},
        {"Multitexturing",
         {"Base", "Color 1", "Mask 1", "Color 2", "Mask 2", "Color 3", "Mask 3"},
         {SLOT_DIFFUSE, SLOT_LAYER1, SLOT_MASK1, SLOT_LAYER2, SLOT_MASK2, SLOT_LAYER3, SLOT_MASK3}},
        {"Environment Map",
         {"Diffuse", "Front", "Back", "Left", "Right", "Top", "Bottom"},
         {SLOT_DIFFUSE, SLOT_LAYER1, SLOT_MASK1, SLOT_LAYER2, SLOT_MASK2, SLOT_LAYER3, SLOT_MASK3}},
        {"Water", {"Diffuse", "Bump", "Displacement"}, {SLOT_DIFFUSE, SLOT_BUMP, SLOT_DISPLACEMENT}},
        {"Custom", {"Shader", "Texture 1", "Texture 2", "Texture 3", "Texture 4", "Texture 5", "Texture 6"}, {}},
    };
    return kinds[i];
}
// Has to equal the number of entries in kinds, since initMaterial loops up to it.
const size_t kindCount = 5;

// The GL name of the level texture in a slot, -1 for an empty one.
int slotTexture(const Material& material, int slot) {
    if (slot < 0) return -1;
    const int index = material.textureSlots[slot];
    // Covers both an empty slot, which holds -1, and an index past the end of the level's
    // textures.
    if (index < 0 || static_cast<size_t>(index) >= level->textures.size()) return -1;
    const TextureImage& image = level->textures[index];
    return image.glNameSet() ? static_cast<int>(image.glName()) : -1;
}

bool clicked(const ObjectAddress& element) { return mouse.lUp && textAt(element)->mouseover; }
bool thumbnailClicked(const ObjectAddress& element) { return mouse.lUp && panelAt(element)->mouseover; }

ObjectAddress materialLine(int i) {
    ObjectAddress made =
        hiddenText((String("mat") + i).c_str(), 150, -40.0f - static_cast<float>(i * text.leading(0)), 91, "");
    TextPanel* line = textAt(made);
    line->fontIndex = 0;
    line->align = "right";
    return made;
}

void showKind(const String& kind, bool shown) {
    for (const ObjectAddress& title : optTitle[kind]) setShown(title, shown);
    for (const ObjectAddress& thumbnail : optBitmaps[kind]) setShown(thumbnail, shown);
}

void hideMaterialWindow() {
    setShown(materialFade, false);
    for (size_t i = 0; i < shaderOptions.size(); ++i) {
        setShown(soPanel[i], false);
        showKind(shaderOptions[i], false);
    }
    // materialVisible is left alone here; the callers clear it themselves.
    for (const ObjectAddress& line : matList) setShown(line, false);
}

void setColor(const ObjectAddress& element, bool red) {
    Color& color = textAt(element)->color;
    color = Color(1, red ? 0.0f : 1.0f, red ? 0.0f : 1.0f, color.a);
}

// The folder of the open level, where the file-open list starts; "" when none is open.
String levelFolder() {
    if (!projectOpen(editor)) return String();
    // The final slash is needed because the file list appends the file's name directly: project
    // "P" and level "L" give "P/L/".
    return editor.projects[editor.currentProject] + "/" +
           editor.projectLevels[editor.currentProject][editor.currentLevel] + "/";
}

// The kind buttons, thumbnails and material lines of a shown window: what a
// click on each does.
void takeClicks(Object& mesh, Material& meshMaterial, const String& kind) {
    for (size_t i = 0; i < soPanel.size() && i < 4; ++i) {
        if (!clicked(soPanel[i])) continue;
        // The state is kept before the change and paired with the changed material below, so the
        // undo entry knows both sides.
        const int before = keepMaterial(meshMaterial);
        if (i == 3) {
            // Water is a property of the level and names one mesh; the material's shader number
            // stays as it was.
            level->water = &mesh;
        } else {
            // Replaces the whole number, including bits openCallback added: a shader of 12 becomes
            // 0 on a click on Standard. The two flags below make buildVBOs fill the mesh's buffer
            // again, renderListBuilt for a static mesh and dirty for a nonstatic one.
            meshMaterial.shader = static_cast<unsigned int>(i);
            mesh.dirty = true;
            mesh.renderListBuilt = false;
        }
        editor.undoHistory.add(materialEdit(before, meshMaterial));
        dirty = true;
    }
    const Array<ObjectAddress>& thumbnails = optBitmaps[kind];
    for (size_t j = 0; j < thumbnails.size(); ++j) {
        if (!thumbnailClicked(thumbnails[j])) continue;
        const String folder = levelFolder();
        if (folder.empty()) {
            editor.editorWarning("Open a level of a project to add textures");
            continue;
        }
        applyMaterial = mesh.material;
        // The slot's title, such as "Bump", is what addTexture later receives to choose the slot.
        applyType = subOptions[kind][j];
        editor.openfile(folder, "textures", openCallback);
    }
    for (size_t i = 0; i < level->materials.size(); ++i) {
        // Lines are added in index order, so at most one is missing at each step.
        if (i >= matList.size()) matList.pushBack(materialLine(static_cast<int>(i)));
        TextPanel* line = textAt(matList[i]);
        // The line names the material now at its index, whatever was there before.
        if (line->caption != level->materials[i]->name) line->setText(level->materials[i]->name);
        line->visible = true;
        setColor(matList[i], static_cast<int>(i) == mesh.material);
        if (clicked(matList[i])) {
            // Looked up before the change, as the mesh's index names the new material afterwards.
            const Material* was = level->materialAt(mesh.material);
            const String chosen = level->materials[i]->name;
            // An undo entry is made only if the change succeeded, there was an earlier material
            // and the name really differs. It is a pair of Lua statements, the undoing one first:
            // obj["Box"]:material("Red"), then the same with "Blue".
            if (level->applyMaterial(mesh.name, chosen) && was != nullptr && was->name != chosen) {
                const String entry = "obj[" + luaQuote(mesh.name) + "]:material(";
                editor.undoHistory.add(entry + luaQuote(was->name) + ")", entry + luaQuote(chosen) + ")");
            }
            dirty = true;
        }
    }
    // Lines of materials deleted since they were shown name nothing now.
    for (size_t i = level->materials.size(); i < matList.size(); ++i) setShown(matList[i], false);
}

// The kind buttons' colours, the current kind's titles and thumbnails.
void refresh(Material& meshMaterial) {
    materialVisible = true;
    setShown(materialFade, true);
    String kind;
    Array<int> textures;
    // Read again here because the clicks just taken may have changed the kind or the material.
    getShader(&meshMaterial, &kind, &textures);
    for (size_t i = 0; i < shaderOptions.size(); ++i) {
        setColor(soPanel[i], shaderOptions[i] == kind);
        setShown(soPanel[i], true);
        showKind(shaderOptions[i], false);
    }
    showKind(kind, true);
    const Array<ObjectAddress>& thumbnails = optBitmaps[kind];
    // The list of textures can be shorter than the thumbnails, as for a kind without slots; the
    // rest get -1, which stands for no texture.
    for (size_t j = 0; j < thumbnails.size(); ++j)
        panelAt(thumbnails[j])->forceTexture(static_cast<unsigned int>(j < textures.size() ? textures[j] : -1));
}

// The window between the bars, laid out anew every shown frame: the level's
// materials right-aligned in a column at the left, as wide as its longest
// name needs; right of it the kind buttons in a row at the top and
// the slots below them, each a title with its thumbnail under it, in columns
// as tall as the window leaves room for above the bottom bar.
void layOut() {
    const float left = windowLeft, top = windowTop;
    const float slotsTop = top - 30, lowest = barDepth + 10 - static_cast<float>(conf->currentHeight);
    const float slotStep = 100, thumbnailBelow = 30, thumbnailSide = 60, columnStep = 150;
    // The column is at least this wide, so short names do not pull the slots to the left. Hidden
    // lines do not count.
    float listRight = 150;
    for (const ObjectAddress& line : matList)
        if (textAt(line)->visible) listRight = std::max(listRight, left + textAt(line)->scale.x);
    const float lineHeight = static_cast<float>(text.leading(0));
    for (size_t i = 0; i < matList.size(); ++i)
        textAt(matList[i])->pos = FloatVector3d(listRight, slotsTop - lineHeight * static_cast<float>(i), 91);
    float x = listRight + 20;
    for (const ObjectAddress& button : soPanel) {
        TextPanel* word = textAt(button);
        word->pos.x = x;
        word->pos.y = top;
        // Steps by the word's own width plus a gap of 40, so the buttons do not overlap whatever
        // their names.
        x += word->scale.x + 40;
    }
    // Counts the slots whose title and thumbnail both fit. With slotsTop -80 and lowest -590, 420
    // pixels remain below the first slot, which gives 4 + 1 = 5 rows. A window that is too low
    // still gets one row.
    const int rows = std::max(1, static_cast<int>((slotsTop - thumbnailBelow - thumbnailSide - lowest) / slotStep) + 1);
    for (const String& kind : shaderOptions) {
        const Array<ObjectAddress>& titles = optTitle[kind];
        const Array<ObjectAddress>& thumbnails = optBitmaps[kind];
        for (size_t j = 0; j < titles.size(); ++j) {
            // Slots fill a column from the top before the next one starts: with 5 rows, slot 6
            // lands in column 1, row 1, 150 pixels right of the first column and 100 below its
            // top. Hidden kinds are placed too, so they are in position when shown.
            const float titleX = listRight + 20 + columnStep * static_cast<float>(static_cast<int>(j) / rows);
            const float titleY = slotsTop - slotStep * static_cast<float>(static_cast<int>(j) % rows);
            textAt(titles[j])->pos.x = titleX;
            textAt(titles[j])->pos.y = titleY;
            if (j < thumbnails.size()) {
                panelAt(thumbnails[j])->pos.x = titleX + 20;
                panelAt(thumbnails[j])->pos.y = titleY - thumbnailBelow;
            }
        }
    }
}

// The selected mesh and its material, when the selection is exactly one
// mesh with a material.
Material* selectedMaterial(Object*& mesh) {
    // mesh is set even when the result is null, so callers have to test the returned material and
    // not the mesh.
    mesh = selectedObjects.size() == 1 ? selectedObjects[0] : nullptr;
    if (!mesh || mesh->material < 0 || static_cast<size_t>(mesh->material) >= level->materials.size()) return nullptr;
    return level->materials[mesh->material];
}

}  // namespace

void getShader(Material* material, String* kind, Array<int>* textures) {
    size_t k = 0;
    // Only the exact numbers 2 and 1 choose those kinds, and they win over water. Any other
    // number, such as 4 or 12, gives Water if the first selected mesh is the level's water and
    // Standard if not.
    if (material->shader == 2)
        k = 2;
    else if (material->shader == 1)
        k = 1;
    else if (!selectedObjects.empty() && level->water == selectedObjects[0])
        k = 3;
    *kind = kindAt(k).name;
    textures->clear();
    for (int slot : kindAt(k).slots) textures->pushBack(slotTexture(*material, slot));
}

void materialLetGoOfTexture(unsigned int name) {
    bool shown = false;
    // GL may give a deleted texture's name to a new texture, and a thumbnail still holding it
    // would then show the wrong picture. Hidden kinds are searched too, because their panels keep
    // the last texture they were given.
    for (const auto& kind : optBitmaps) {
        for (const ObjectAddress& thumbnail : kind.second) {
            Panel* panel = panelAt(thumbnail);
            if (!panel || !panel->hasMainImage || panel->mainTexture != name) continue;
            panel->forceTexture(static_cast<unsigned int>(-1));
            shown = true;
        }
    }
    if (shown && materialVisible) dirty = true;
}

void openCallback(String path) {
    console()->write("apply " + path);
    dirty = true;
    // The level may have changed since the thumbnail was clicked.
    if (applyMaterial < 0 || static_cast<size_t>(applyMaterial) >= level->materials.size()) return;
    Material& material = *level->materials[applyMaterial];
    const int before = keepMaterial(material);
    material.addTexture(applyType, Path(path));
    // Bit 4 is added only if neither it nor bit 1 is set, and the next line does the same with 8
    // and 1. A shader of 0 with both slots filled becomes 4 and then 12, while a shader of 1 stays
    // 1.
    if (material.textureSlots[SLOT_DISPLACEMENT] != -1 && (material.shader & 5) == 0) material.shader |= 4;
    if (material.textureSlots[SLOT_SPECULAR] != -1 && (material.shader & 9) == 0) material.shader |= 8;
    editor.undoHistory.add(materialEdit(before, material));
}

void Editor::initMaterial() {
    materialFade = windowFade("material");
    float x = 170;
    for (size_t i = 0; i < kindCount; ++i) {
        const Kind& kind = kindAt(i);
        shaderOptions.pushBack(kind.name);
        ObjectAddress button =
            hiddenText((String("shaderOptions") + static_cast<int>(i)).c_str(), x, -15, 91, kind.name);
        textAt(button)->fontIndex = 0;
        textAt(button)->align = "left";
        textAt(button)->setText(kind.name);
        // Read after the font and text are set, so that x advances by the width of the word as it
        // will be drawn.
        x += textAt(button)->scale.x + 40;
        soPanel.pushBack(button);
        Array<String>& titles = subOptions[kind.name];
        Array<String>& types = subOptType[kind.name];
        for (size_t j = 0; j < kind.titles.size(); ++j) {
            const float y = -40.0f - 100.0f * static_cast<float>(j);  // every slot is a bitmap
            titles.pushBack(kind.titles[j]);
            types.pushBack("Bitmap");
            ObjectAddress title =
                hiddenText((String("subShaderOptions") + static_cast<int>(j)).c_str(), 170, y, 91, kind.titles[j]);
            textAt(title)->fontIndex = 0;
            textAt(title)->align = "left";
            textAt(title)->setText(kind.titles[j]);
            // Title and thumbnail are pushed in the same step, which keeps both lists as long as
            // subOptions for this kind.
            optTitle[kind.name].pushBack(title);
            optBitmaps[kind.name].pushBack(hiddenPanel((String("subShaderOptionsBitmap") + static_cast<int>(j)).c_str(),
                                                       190, y - 30, 91, Color(1, 1, 1, 1), 60, 60, false));
        }
    }
}

void Editor::drawMaterial() {
    Object* mesh = nullptr;
    Material* meshMaterial = selectedMaterial(mesh);
    if (!meshMaterial) {
        // Nothing to edit: hidden, while the state machine still hands the input on.
        if (!deactivateGui("material")) activateGui("material");
        // Hides the panels once, on the first frame without a material, and not on every frame
        // after it.
        if (materialVisible || dirty) hideMaterialWindow();
        materialVisible = dirty = false;
        return;
    }
    // Clicks come before the refresh, so a change they mark as dirty shows in the same frame. On
    // the frame the window opens this is skipped, and the material lines, which takeClicks fills,
    // appear one frame later.
    if (materialVisible) {
        String kind;
        Array<int> textures;
        getShader(meshMaterial, &kind, &textures);
        takeClicks(*mesh, *meshMaterial, kind);
        // A material line may have given the mesh another material.
        meshMaterial = selectedMaterial(mesh);
    }
    // activateGui stands first so that it is called even when dirty is set; deactivateGui is asked
    // only when there is nothing to refresh.
    if (activateGui("material") || dirty) {
        refresh(*meshMaterial);
    } else if (deactivateGui("material")) {
        materialVisible = false;
        hideMaterialWindow();
    }
    // Cleared only after its use above, so a flag set between two frames by openCallback or
    // materialLetGoOfTexture lasts until the next draw.
    dirty = false;
    // Comes last because the column's width depends on the texts and visibility set above.
    if (materialVisible) layOut();
}
