// The projects dialog: its elements, its per-frame step and its click actions.
// Opening a level lives in editorOpenLevel.cpp.

#include "editorProjects.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "EditorAlerts.hpp"
#include "MacOs.hpp"
#include "Text.hpp"
#include "conf.hpp"
#include "consoleKeys.hpp"
#include "editor.hpp"
#include "editorElements.hpp"
#include "keyboardMac.hpp"
#include "level.hpp"
#include "mouseMac.hpp"
#include "panel.hpp"
#include "projectPaths.hpp"
#include "replaceFile.hpp"
#include "script.hpp"
#include "textpanel.hpp"
#include "timeingMac.hpp"

bool projectsVisible = false;
int selectedProject = -1, selectedLevel = -1;
bool enterProject = false, enterLevel = false;
String enterProjectString, enterLevelString;
Array<ObjectAddress> projectListT, levelListT;

ObjectAddress projectsFade, projectsBkg, projectsList, levelListBkg, projectsWindowTitle, projectsTitle;
ObjectAddress projectsOK, projectsOKB, projectsCancel, projectsCancelB;
ObjectAddress projectsNewProject, projectsNewProjectB, projectsNewProjectE, projectsNewProjectT;
ObjectAddress projectsNewLevel, projectsNewLevelB, projectsNewLevelE, projectsNewLevelT;

namespace {

const Color rowBlue(0, 0, 0.75f, 1);
// The frame whose typed keys went into the fields; none yet.
uint64_t typedInFrame = UINT64_MAX;
const char* const hint = "Enter Name Here";

// Every element with its place relative to the box's top-left corner.
struct Placed {
    ObjectAddress* element;
    int dx, dy;
};
const Placed layout[] = {
    {&projectsBkg, 0, 0},
    {&projectsList, 10, -60},
    {&levelListBkg, 310, -60},
    {&projectsWindowTitle, 10, -10},
    {&projectsTitle, 10, -35},
    {&projectsOK, 546, -410},
    {&projectsOKB, 536, -400},
    {&projectsCancel, 20, -410},
    {&projectsCancelB, 10, -400},
    {&projectsNewProject, 197, -370},
    {&projectsNewProjectB, 187, -360},
    {&projectsNewProjectE, 10, -360},
    {&projectsNewProjectT, 20, -370},
    {&projectsNewLevel, 510, -370},
    {&projectsNewLevelB, 500, -360},
    {&projectsNewLevelE, 310, -360},
    {&projectsNewLevelT, 320, -370},
};

float measuredHeight(const ObjectAddress& word) { return textAt(word)->scale.y; }

// A blue button panel the size of its word's text plus 20 both ways.
ObjectAddress buttonFor(const char* name, const ObjectAddress& word, void (*onRelease)()) {
    const TextPanel* t = textAt(word);
    return hiddenPanel(name, 0, 0, 92, rowBlue, t->scale.x + 20, t->scale.y + 20, false, onRelease);
}

ObjectAddress row(const String& name) {
    ObjectAddress made = hiddenText(name.c_str(), 0, 0, 93, "");
    textAt(made)->mouseLUpCallback = nullptr;
    return made;
}

// Row i of a list, made when it does not exist yet.
ObjectAddress& rowAt(Array<ObjectAddress>& rows, const char* prefix, size_t i) {
    while (rows.size() <= i) rows.pushBack(row(String(prefix) + static_cast<int>(rows.size())));
    return rows[i];
}

void showRow(const ObjectAddress& address, const String& caption, bool chosen) {
    TextPanel* t = textAt(address);
    if (t->caption != caption) t->setText(caption);
    t->visible = true;
    t->color = chosen ? Color(1, 0, 0, t->color.a) : Color(1, 1, 1, t->color.a);
}

void setAlpha(const ObjectAddress& address, float alpha) {
    if (address.type == OBJECT_PANEL)
        panelAt(address)->color.a = alpha;
    else
        textAt(address)->color.a = alpha;
}

void showAll(bool shown) {
    setShown(projectsFade, shown);
    for (const Placed& placed : layout) setShown(*placed.element, shown);
    if (shown) return;
    for (const ObjectAddress& address : projectListT) setShown(address, false);
    for (const ObjectAddress& address : levelListT) setShown(address, false);
}

// The keys typed since the last frame go into an active field, in order; a
// key with ctrl is a command, not text.
void typeInto(String& name, const ObjectAddress& field) {
    for (const TypedKey& key : keyboard.typed) {
        if (key.ctrl) continue;
        if (key.code == keyBackspace) {
            if (!name.empty()) name.pop_back();
        } else if (key.code >= 32 && key.code <= 126) {
            name += static_cast<char>(key.code);
        }
    }
    TextPanel* t = textAt(field);
    if (t->caption != name) t->setText(name);
    t->color.a = 1;
}

bool clickedRow(const ObjectAddress& address) {
    const TextPanel* t = textAt(address);
    return t->visible && t->mouseover && mouse.lUp;
}

void updateProjectRows(int lineHeight, int x, int y) {
    for (size_t i = 0; i < editor.projects.size(); ++i) {
        const ObjectAddress& address = rowAt(projectListT, "projectsList", i);
        if (clickedRow(address)) {
            selectedProject = static_cast<int>(i);
            selectedLevel = -1;
        }
        showRow(address, editor.projects[i], static_cast<int>(i) == selectedProject);
        textAt(address)->pos =
            FloatVector3d(x + 20.0f, static_cast<float>(y - 70 - static_cast<int>(i) * lineHeight), 93);
    }
    for (size_t i = editor.projects.size(); i < projectListT.size(); ++i) setShown(projectListT[i], false);
}

void updateLevelRows(int lineHeight, int x, int y) {
    const Array<String>* levels = nullptr;
    if (selectedProject >= 0 && selectedProject < static_cast<int>(editor.projectLevels.size()))
        levels = &editor.projectLevels[selectedProject];
    const bool none = levels == nullptr || levels->empty();
    const size_t shown = none ? 1 : levels->size();
    for (size_t j = 0; j < shown; ++j) {
        const ObjectAddress& address = rowAt(levelListT, "levelList", j);
        if (!none && clickedRow(address)) selectedLevel = static_cast<int>(j);
        showRow(address, none ? String("[None]") : (*levels)[j], static_cast<int>(j) == selectedLevel);
        textAt(address)->pos =
            FloatVector3d(x + 320.0f, static_cast<float>(y - 70 - static_cast<int>(j) * lineHeight), 93);
    }
    for (size_t j = shown; j < levelListT.size(); ++j) setShown(levelListT[j], false);
}

void place(int x, int y) {
    for (const Placed& placed : layout) {
        FloatVector3d& pos =
            placed.element->type == OBJECT_PANEL ? panelAt(*placed.element)->pos : textAt(*placed.element)->pos;
        pos.x = static_cast<float>(x + placed.dx);
        pos.y = static_cast<float>(y + placed.dy);
    }
}

}  // namespace

void Editor::projectsInit() {
    projectsFade = windowFade("projects");
    projectsBkg = hiddenPanel("projectsBkg", 0, 0, 91, Color(0, 0, 0.5f, 1), 600, 440, false);
    projectsList = hiddenPanel("projectsList", 0, 0, 92, rowBlue, 280, 290, false);
    levelListBkg = hiddenPanel("levelListBkg", 0, 0, 92, rowBlue, 280, 290, false);
    projectsWindowTitle = hiddenText("projectsWindowTitle", 0, 0, 92, "Choose Level To Edit");
    projectsTitle = hiddenText("projectsTitle", 0, 0, 92, (String("Projects") + String(61, ' ') + "Level").c_str());
    projectsOK = hiddenText("projectsOK", 0, 0, 93, "Load");
    projectsOKB = buttonFor("projectsOKB", projectsOK, loadLevel);
    projectsCancel = hiddenText("projectsCancel", 0, 0, 93, "Cancel");
    projectsCancelB = buttonFor("projectsCancelB", projectsCancel, hideProjects);
    projectsNewProject = hiddenText("projectsNewProject", 0, 0, 93, "New Project");
    projectsNewProjectB = buttonFor("projectsNewProjectB", projectsNewProject, makeNewProject);
    projectsNewProjectE = hiddenPanel("projectsNewProjectE", 0, 0, 92, rowBlue, 172,
                                      measuredHeight(projectsNewProject) + 20, false, activateProject);
    projectsNewProjectT = hiddenText("projectsNewProjectT", 0, 0, 93, hint);
    textAt(projectsNewProjectT)->color.a = 0.5f;
    projectsNewLevel = hiddenText("projectsNewLevel", 0, 0, 93, "New Level");
    projectsNewLevelB = buttonFor("projectsNewLevelB", projectsNewLevel, makeNewLevel);
    projectsNewLevelE = hiddenPanel("projectsNewLevelE", 0, 0, 92, rowBlue, 185, measuredHeight(projectsNewLevel) + 20,
                                    false, activateLevel);
    projectsNewLevelT = hiddenText("projectsNewLevelT", 0, 0, 93, hint);
    textAt(projectsNewLevelT)->color.a = 0.5f;

    // The words lie on their buttons and fields: a click goes through to the panel below.
    for (const ObjectAddress* word : {&projectsOK, &projectsCancel, &projectsNewProject, &projectsNewProjectT,
                                      &projectsNewLevel, &projectsNewLevelT})
        textAt(*word)->clickable = false;

    loadProjectDatabase();
    for (size_t i = 0; i < projects.size(); ++i) rowAt(projectListT, "projectsList", i);
    showRow(rowAt(levelListT, "levelList", 0), "[None]", false);
    setShown(levelListT[0], false);
}

void Editor::showProjects() {
    projectsVisible = true;
    forceGui("projects", true);
}

void Editor::drawProjects() {
    if (keyboard.wentDown('o', true)) showProjects();
    if (!projectsVisible) {
        showAll(false);
        return;
    }
    // The step runs once per visible level: the frame's keys are taken once.
    // Keys typed into the script console are the console's.
    const bool keysUnread = typedInFrame != engineTime.frameCount;
    typedInFrame = engineTime.frameCount;
    if (keysUnread && enterProject && !consoleTakesKeys()) typeInto(enterProjectString, projectsNewProjectT);
    if (keysUnread && enterLevel && !consoleTakesKeys()) typeInto(enterLevelString, projectsNewLevelT);
    // A press anywhere ends the typing; a release on a field starts it again.
    if (mouse.lDown) enterProject = enterLevel = false;
    showAll(true);

    const float cancelAlpha = level->path.set() ? 1.0f : 0.5f;
    setAlpha(projectsCancel, cancelAlpha);
    setAlpha(projectsCancelB, cancelAlpha);
    const float loadAlpha = (selectedProject != -1 && selectedLevel != -1) ? 1.0f : 0.5f;
    setAlpha(projectsOK, loadAlpha);
    setAlpha(projectsOKB, loadAlpha);

    const int x = conf->currentWidth / 2 - 300;
    const int y = 220 - conf->currentHeight / 2;
    const int lineHeight = text.leading(0);
    updateProjectRows(lineHeight, x, y);
    updateLevelRows(lineHeight, x, y);
    place(x, y);
}

void activateProject() { enterProject = true; }

void activateLevel() { enterLevel = true; }

namespace {

// A typed name becomes a folder below the project folder (or the project
// folder itself): it must be one plain folder name.
bool acceptedName(const String& name, const char* what) {
    if (safeName(name)) return true;
    editor.editorError(String("Refused ") + what + " name '" + printable(name) + "'");
    return false;
}

// Escape ends the game in the frame it went down: a tap whose press and
// release both fall inside one long frame is never seen held.
const char* const mainScriptStart =
    "function perframe()\n\tif keyboard.escapeDown then\n\t\tos.exit()\n\tend\nend\n\nfunction main()\n";

// A new project's main script: its main() names no level yet.
const String defaultMainScript = String(mainScriptStart) + "\tlevel.load()\n" + "end\n";

// The default main script once its project has a first level: main() loads
// it (the release folder holds it as "<level>/<level>.kxl", as does the
// project folder) and shows it from where the editor opens it, on the
// editor's black background and, as the editor's view, over the whole window
// without letterbox bars: a flying camera (gravity does not drop it) stands
// where the editor's does, turned its way. A game's view stays level (its
// pitch comes from a headset alone), so the origin the editor looks down at
// lies at the bottom of the picture.
String mainScriptLoading(const String& levelName) {
    const DoubleVector3d pos = Editor::openingPosition();
    return String(mainScriptStart) + "\tlevel.load(" + luaQuote(levelName + "/" + levelName + ".kxl") + ")\n" +
           "\tfog.color.r, fog.color.g, fog.color.b = 0, 0, 0\n" + "\tengine.widescreen.on = false\n" +
           "\tcamera.fly = true\n" + "\tcamera.pos.x, camera.pos.y, camera.pos.z = " + String(pos.x) + ", " +
           String(pos.y) + ", " + String(pos.z) + "\n" +
           "\tcamera.rot.x, camera.rot.y = " + String(Editor::openingRotation.x) + ", " +
           String(Editor::openingRotation.y) + "\n" + "end\n";
}

// A project's main script as New Project wrote it gets the level's name;
// one that was edited, or that cannot be read, stays as it is.
void giveDefaultScriptItsLevel(int project, const String& levelName) {
    const String& name = editor.mainScripts[project];
    if (!safeRelativePath(name)) return;
    const String file = editor.projects[project] + "/" + name;
    std::ifstream in;
    openToRead(in, file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text != defaultMainScript) return;
    const bool written = replaceFile(file, [&levelName](std::ostream& out) {
        out << mainScriptLoading(levelName);
        return true;
    });
    if (!written) editor.editorError("Could not write the main script '" + printable(file) + "'");
}

// A project list that cannot be written would lose the new project or level
// at the next start: the user hears of it now.
void saveProjectList() {
    if (!editor.saveProjectDatabase()) editor.editorError("Could not save the project list 'projects.dat'");
}

}  // namespace

void makeNewProject() {
    const String name = enterProjectString;
    if (!acceptedName(name, "project")) return;
    editor.projects.pushBack(name);
    editor.projectLevels.pushBack(Array<String>());
    editor.mainScripts.pushBack("main.lua");
    editor.mainScriptName = "main.lua";
    // The script compiler's list, as reading the database at the next start
    // makes it: a release built before then needs the main script too.
    editor.scripts.pushBack(editor.mainScriptName);
    saveProjectList();
    os()->mkdir(Path(name));
    const String mainScript = name + "/" + editor.mainScriptName;
    // A folder already there (a project listed before, or its name typed
    // again) keeps its own main script rather than the default.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(mainScript.c_str(), ignored)) {
        editor.editorWarning("Kept the main script '" + printable(mainScript) + "' already there");
    } else {
        const bool written = replaceFile(mainScript, [](std::ostream& out) {
            out << defaultMainScript;
            return true;
        });
        if (!written) editor.editorError("Could not write the main script '" + printable(mainScript) + "'");
    }
    enterProjectString = "";
}

void makeNewLevel() {
    if (selectedProject < 0 || selectedProject >= static_cast<int>(editor.projectLevels.size())) return;
    if (!acceptedName(enterLevelString, "level")) return;
    editor.projectLevels[selectedProject].pushBack(enterLevelString);
    saveProjectList();
    if (static_cast<size_t>(selectedProject) < editor.mainScripts.size())
        giveDefaultScriptItsLevel(selectedProject, enterLevelString);
    enterLevelString = "";
}

void hideProjects() {
    if (!level->path.set()) return;
    editor.forceGui("projects", false);
    projectsVisible = false;
}
