// The projects dialog in the real frame: its layout, choosing projects and
// levels with clicks, typing names, making projects and levels, and opening a
// level for editing with the save question's three answers, and escape's
// quit question from behind the dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "EditorAlerts.hpp"
#include "camera.hpp"
#include "editorProjects.hpp"
#include "editorQuit.hpp"
#include "editor_harness.hpp"
#include "panel.hpp"
#include "projectPaths.hpp"
#include "project_test_support.hpp"
#include "script.hpp"
#include "textpanel.hpp"

namespace {

// The dialog over a project tree of its own: res is the resource and the
// working folder. Leaves the dialog closed, the harness's own level current
// and the levels the test made destroyed.
class DialogRun {
public:
    explicit DialogRun(EditorHarness& harness) : h(harness) {
        h.settings.currentWidth = EditorHarness::startWidth;
        h.settings.currentHeight = EditorHarness::startHeight;
        conf = &h.settings;  // the tree's own settings were put in; the harness's frame reads these
        h.scene.path = Path();
        reset();
        // A level of its own, so that discarding the open level never takes the harness's.
        newLevel();
    }
    ~DialogRun() {
        reset();
        cancelCallback();
        h.keepOnlyOwnLevel();
        h.frame();
    }
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

    int x() const { return h.settings.currentWidth / 2 - 300; }
    int y() const { return 220 - h.settings.currentHeight / 2; }
    int line() const { return text.leading(0); }
    // Clicks on a place given from the box's top-left corner.
    void click(int dx, int dy) { h.click(static_cast<float>(x() + dx), static_cast<float>(y() + dy)); }
    void clickProjectRow(int i) { click(25, -70 - i * line() - line() / 2); }
    void clickLevelRow(int j) { click(325, -70 - j * line() - line() / 2); }
    void clickLoad() { click(541, -405); }
    void clickCancel() { click(15, -405); }
    void clickProjectField() { click(15, -365); }
    void clickLevelField() { click(315, -365); }
    void clickNewProject() { click(192, -365); }
    void clickNewLevel() { click(505, -365); }
    // Several keys typed between two frames, as fast typing gives.
    void typeInOneFrame(const std::string& keys) {
        for (char c : keys) Key(static_cast<unsigned char>(c), 0, 0);
        h.frame();
        for (char c : keys) KeyUp(static_cast<unsigned char>(c), 0, 0);
        h.frame();
    }

    ProjectTree tree;
    EditorHarness& h;

private:
    static void reset() {
        projectsVisible = false;
        selectedProject = selectedLevel = -1;
        enterProject = enterLevel = false;
        enterProjectString = enterLevelString = "";
    }
};

// The captions of the shown rows of a list.
std::vector<std::string> shownRows(const Array<ObjectAddress>& rows) {
    std::vector<std::string> shown;
    for (const ObjectAddress& row : rows)
        if (textAt(row)->visible) shown.push_back(textAt(row)->caption);
    return shown;
}

bool red(const ObjectAddress& row) {
    const TextPanel* t = textAt(row);
    return t->color.r == 1 && t->color.g == 0 && t->color.b == 0;
}

void useDatabase(Array<String> projects, Array<Array<String>> levels) {
    editor.projects = projects;
    editor.projectLevels = levels;
    editor.mainScripts.clear();
    editor.scripts.clear();
    for (size_t i = 0; i < projects.size(); ++i) {
        editor.mainScripts.pushBack("main.lua");
        editor.scripts.pushBack("main.lua");
    }
}

const char* const defaultMain =
    "function perframe()\n\tif keyboard.escapeDown then\n\t\tos.exit()\n\tend\nend\n\nfunction "
    "main()\n\tlevel.load()\nend\n";

TEST(EditorProjectsGl, TheDialogIsLaidOutChoosesAndTakesNames) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    // Two visible levels: the editor's step runs twice a frame, and typed keys count once.
    DialogRun d(h);
    useDatabase({"alpha", "beta", "gamma"}, {{"a1", "a2", "a3"}, {"b1"}, {}});

    editor.showProjects();
    h.frame();
    EXPECT_EQ(textAt(projectsWindowTitle)->caption, "Choose Level To Edit");
    EXPECT_EQ(textAt(projectsTitle)->caption, "Projects" + std::string(61, ' ') + "Level");
    // The box at (W / 2 - 300, 220 - H / 2), integer divisions, for each window.
    const struct {
        int width, height;
        float x, y;
    } sizes[] = {{800, 640, 100, -100}, {1025, 767, 212, -163}, {800, 600, 100, -80}};
    for (const auto& size : sizes) {
        h.settings.currentWidth = size.width;
        h.settings.currentHeight = size.height;
        h.frame();
        EXPECT_EQ(panelAt(projectsBkg)->pos.x, size.x) << size.width;
        EXPECT_EQ(panelAt(projectsBkg)->pos.y, size.y) << size.height;
        EXPECT_EQ(textAt(projectsOK)->pos.x, size.x + 546);
        EXPECT_EQ(textAt(projectsOK)->pos.y, size.y - 410);
    }
    EXPECT_TRUE(panelAt(projectsFade)->visible);
    EXPECT_EQ(shownRows(projectListT), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(shownRows(levelListT), std::vector<std::string>{"[None]"});
    EXPECT_EQ(panelAt(projectsCancelB)->color.a, 0.5f) << "no level open";
    EXPECT_EQ(panelAt(projectsOKB)->color.a, 0.5f);

    // Choosing: a project resets the level choice; a project without levels
    // shows one "[None]" row that cannot be chosen.
    const struct {
        const char* step;
        int project, level;  // the row clicked, -1 for none
        int selectedProject, selectedLevel;
        std::vector<std::string> levels;
    } steps[] = {
        {"alpha", 0, -1, 0, -1, {"a1", "a2", "a3"}},
        {"its third level", -1, 2, 0, 2, {"a1", "a2", "a3"}},
        {"beta", 1, -1, 1, -1, {"b1"}},
        {"gamma", 2, -1, 2, -1, {"[None]"}},
        {"its [None] row", -1, 0, 2, -1, {"[None]"}},
        {"beta again", 1, -1, 1, -1, {"b1"}},
        {"b1", -1, 0, 1, 0, {"b1"}},
    };
    for (const auto& step : steps) {
        if (step.project >= 0) d.clickProjectRow(step.project);
        if (step.level >= 0) d.clickLevelRow(step.level);
        h.frame();
        EXPECT_EQ(selectedProject, step.selectedProject) << step.step;
        EXPECT_EQ(selectedLevel, step.selectedLevel) << step.step;
        EXPECT_EQ(shownRows(levelListT), step.levels) << step.step;
        EXPECT_TRUE(red(projectListT[step.selectedProject])) << step.step;
        EXPECT_EQ(panelAt(projectsOKB)->color.a, step.selectedLevel == -1 ? 0.5f : 1.0f) << step.step;
    }
    EXPECT_FALSE(red(projectListT[0]));
    EXPECT_TRUE(red(levelListT[0]));

    // Cancel does nothing before a level is open.
    d.clickCancel();
    EXPECT_TRUE(projectsVisible);

    // Typing counts only while a field is active; a name typed faster than the
    // frame rate arrives whole; a press anywhere ends the typing.
    d.typeInOneFrame("zz");
    EXPECT_EQ(enterProjectString, "");
    d.clickProjectField();
    EXPECT_TRUE(enterProject);
    d.typeInOneFrame("forest");
    EXPECT_EQ(enterProjectString, "forest");
    EXPECT_EQ(textAt(projectsNewProjectT)->caption, "forest");
    EXPECT_EQ(textAt(projectsNewProjectT)->color.a, 1.0f);

    // The main view's keys do not act while the dialog is open: typed into a
    // field, they are text.
    Key('v', 0, 0);
    h.frame();
    EXPECT_FALSE(editor.activateTool("translate", "main"));
    EXPECT_FALSE(editor.activateEvent("v", false, "main"));
    projectsVisible = false;
    EXPECT_TRUE(editor.activateEvent("v", false, "main")) << "the same key with the dialog closed";
    projectsVisible = true;
    KeyUp('v', 0, 0);
    h.frame();
    EXPECT_EQ(enterProjectString, "forestv");
    Key(127, 0, 0);  // backspace
    h.frame();
    KeyUp(127, 0, 0);
    EXPECT_EQ(enterProjectString, "forest");

    d.click(400, -20);
    EXPECT_FALSE(enterProject);
    d.typeInOneFrame("x");
    EXPECT_EQ(enterProjectString, "forest");

    // New Project: listed at once, its folder and default main script made.
    d.clickNewProject();
    ASSERT_EQ(editor.projects.size(), 4u);
    EXPECT_EQ(editor.projects[3], "forest");
    EXPECT_EQ(editor.mainScripts[3], "main.lua");
    EXPECT_EQ(editor.mainScriptName, "main.lua");
    ASSERT_EQ(editor.scripts.size(), 4u) << "compiled by a release built before the next start";
    EXPECT_EQ(editor.scripts[3], "main.lua");
    EXPECT_EQ(d.tree.read("forest/main.lua"), defaultMain);
    EXPECT_NE(d.tree.read("projects.dat").find("project:forest"), std::string::npos);
    EXPECT_EQ(enterProjectString, "");
    h.frame();
    EXPECT_EQ(shownRows(projectListT).back(), "forest");

    // New Level: added to the chosen project's list, no folder made.
    d.clickProjectRow(3);
    d.clickLevelField();
    d.typeInOneFrame("glade");
    d.clickNewLevel();
    ASSERT_EQ(editor.projectLevels[3].size(), 1u);
    EXPECT_EQ(editor.projectLevels[3][0], "glade");
    EXPECT_NE(d.tree.read("projects.dat").find("level:glade"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(d.tree.res + "/forest/glade"));
    h.frame();
    EXPECT_EQ(shownRows(levelListT), std::vector<std::string>{"glade"});

    // The first level goes into the untouched default main script: its main()
    // loads it and shows it from where the editor opens it. A script that no
    // longer is the default keeps its text.
    const std::string loadingGlade = std::string(defaultMain)
                                         .replace(std::string(defaultMain).find("\tlevel.load()\n"), 14,
                                                  "\tlevel.load(\"glade/glade.kxl\")\n"
                                                  "\tfog.color.r, fog.color.g, fog.color.b = 0, 0, 0\n"
                                                  "\tengine.widescreen.on = false\n"
                                                  "\tcamera.fly = true\n"
                                                  "\tcamera.pos.x, camera.pos.y, camera.pos.z = 5, 7.07107, 5\n"
                                                  "\tcamera.rot.x, camera.rot.y = -45, 45\n");
    EXPECT_EQ(d.tree.read("forest/main.lua"), loadingGlade);
    d.clickLevelField();
    d.typeInOneFrame("meadow");
    d.clickNewLevel();
    EXPECT_EQ(editor.projectLevels[3].size(), 2u);
    EXPECT_EQ(d.tree.read("forest/main.lua"), loadingGlade);
}

TEST(EditorProjectsGl, NamesThatWouldLeaveTheProjectFolderAreRefused) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    DialogRun d(h);
    useDatabase({"alpha"}, {{}});
    const std::string database = "project:alpha\nmainscript:main.lua\n";
    d.tree.file("projects.dat", database);
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "~home", "tab\there", "/abs", "dot.ted"}) {
        editorFeed.messages.clear();
        enterProjectString = name;
        makeNewProject();
        selectedProject = 0;
        enterLevelString = name;
        makeNewLevel();
        EXPECT_EQ(editor.projects.size(), 1u) << name;
        EXPECT_TRUE(editor.projectLevels[0].empty()) << name;
        EXPECT_EQ(d.tree.read("projects.dat"), database) << name;
        ASSERT_EQ(editorFeed.messages.size(), 2u) << name;
        EXPECT_EQ(editorFeed.messages[0], "Refused project name '" + printable(name) + "'");
        EXPECT_EQ(editorFeed.messages[1], "Refused level name '" + printable(name) + "'");
    }
    EXPECT_FALSE(std::filesystem::exists(d.tree.res + "/main.lua"));
    EXPECT_FALSE(std::filesystem::exists(d.tree.root / "main.lua"));
    // New Level without a chosen project does nothing.
    selectedProject = -1;
    enterLevelString = "glade";
    makeNewLevel();
    EXPECT_TRUE(editor.projectLevels[0].empty());
}

TEST(EditorProjectsGl, AProjectListOrMainScriptThatCannotBeWrittenIsReported) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    DialogRun d(h);
    useDatabase({"alpha"}, {{}});
    // Folders stand where the project list and the new project's main script go.
    std::filesystem::create_directories(d.tree.res + "/projects.dat");
    std::filesystem::create_directories(d.tree.res + "/beta/main.lua");
    editorFeed.messages.clear();
    enterProjectString = "beta";
    makeNewProject();
    selectedProject = 0;
    enterLevelString = "glade";
    makeNewLevel();
    const std::vector<String> expected = {"Could not save the project list 'projects.dat'",
                                          "Could not write the main script 'beta/main.lua'",
                                          "Could not save the project list 'projects.dat'"};
    EXPECT_EQ(std::vector<String>(editorFeed.messages.begin(), editorFeed.messages.end()), expected);
    EXPECT_TRUE(std::filesystem::is_directory(d.tree.res + "/projects.dat"));
}

bool feedHolds(const std::string& message) {
    return std::find(editorFeed.messages.begin(), editorFeed.messages.end(), String(message)) !=
           editorFeed.messages.end();
}

// A folder already there keeps its own main script: one of a listed project
// (its name typed again) or one left by a project no longer listed.
TEST(EditorProjectsGl, ANewProjectKeepsAMainScriptAlreadyInItsFolder) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    DialogRun d(h);
    useDatabase({"alpha"}, {{"glade"}});
    for (const char* name : {"alpha", "unlisted"}) {
        const std::string own = std::string("-- ") + name + "'s own game\nfunction main() end\n";
        d.tree.file(std::string(name) + "/main.lua", own);
        editorFeed.messages.clear();
        enterProjectString = name;
        makeNewProject();
        EXPECT_EQ(d.tree.read(std::string(name) + "/main.lua"), own) << name;
        EXPECT_EQ(editor.projects.back(), name);
        EXPECT_TRUE(feedHolds("Kept the main script '" + std::string(name) + "/main.lua' already there")) << name;
    }
}

TEST(EditorProjectsGl, OpeningALevelAsksToSaveTheOpenOneAndRunsTheMainScript) {
    EditorHarness h;
    if (!h.ready()) GTEST_SKIP() << "no display";
    DialogRun d(h);
    h.scene.visible = false;  // the opened level alone is drawn, and the dialog reads its path
    useDatabase({"forest"}, {{"glade", "bad", "wild"}});
    editor.mainScripts[0] = "main.lua";
    // The last line without its line feed: each line gets one.
    d.tree.file("forest/main.lua", "opened = (opened or 0) + 1\nfunction main() mainCalled = true end");
    d.tree.file("forest/bad/bad.kxl", "not a level");
    script()->run("opened = nil mainCalled = nil evilRan = nil");

    // A level whose file does not exist: a new level with its path and folder.
    editor.showProjects();
    h.frame();
    d.clickProjectRow(0);
    d.clickLevelRow(0);
    d.clickLoad();
    EXPECT_TRUE(feedHolds("Created new level glade"));
    EXPECT_EQ(level->path.getRelative(), "forest/glade/glade.kxl");
    EXPECT_TRUE(std::filesystem::is_directory(d.tree.res + "/forest/glade"));
    EXPECT_FALSE(projectsVisible);
    EXPECT_EQ(editor.currentProject, 0);
    EXPECT_EQ(editor.currentLevel, 0);
    EXPECT_EQ(editor.mainScriptText, "opened = (opened or 0) + 1\nfunction main() mainCalled = true end\n");
    EXPECT_EQ(scripttest::eval("opened"), "1");
    EXPECT_EQ(scripttest::eval("mainCalled"), "nil");
    EXPECT_EQ(editor.orbitDistance, 10.0f);
    EXPECT_EQ(level->camera->rot.x, -45);
    EXPECT_EQ(level->camera->rot.y, 45);
    // Its first save finds its folder.
    ASSERT_TRUE(editor.saveLevel());
    ASSERT_TRUE(std::filesystem::exists(d.tree.res + "/forest/glade/glade.kxl"));

    // With a level open, Load asks; each answer, in turn.
    const struct {
        const char* answer;
        void (*click)();
        const char* levelPath;  // of the open level afterwards
        bool replaced;
        const char* feed;
    } answers[] = {
        {"Cancel", cancelCallback, "forest/glade/glade.kxl", false, nullptr},
        {"No", noCallback, "forest/glade/glade.kxl", true, nullptr},
        {"Yes", yesCallback, "forest/glade/glade.kxl", true, "Level saved successfully!"},
    };
    for (const auto& answer : answers) {
        editorFeed.messages.clear();
        editorFeed.types.clear();
        editor.showProjects();
        h.frame();
        EXPECT_EQ(panelAt(projectsCancelB)->color.a, 1.0f);
        Level* open = level;
        d.clickLoad();
        EXPECT_EQ(textAt(alertText)->caption, "Save level 'glade' in project 'forest'?");
        EXPECT_GT(textAt(alertText)->pos.z, textAt(projectsOK)->pos.z) << "the question lies above the dialog";
        const bool progressive = conf->loadProgressive = true;
        answer.click();
        EXPECT_EQ(level->path.getRelative(), answer.levelPath) << answer.answer;
        EXPECT_EQ(level != open, answer.replaced) << answer.answer;
        EXPECT_EQ(conf->loadProgressive, progressive);
        if (answer.replaced) {
            EXPECT_EQ(std::count(loadedLevels.begin(), loadedLevels.end(), open), 0) << answer.answer;
            EXPECT_FALSE(projectsVisible);
        }
        if (answer.feed) {
            EXPECT_TRUE(feedHolds(answer.feed)) << answer.answer;
        }
        hideProjects();
    }
    EXPECT_EQ(scripttest::eval("opened"), "3") << "run once per opening";

    // Escape quits from behind the dialog as from the main view: with a level
    // open it asks first, and Cancel leaves the editor and the dialog as they were.
    {
        void (*savedExit)(int) = editorExit;
        static int exits;
        exits = 0;
        editorExit = [](int) { ++exits; };
        editor.showProjects();
        h.frame();
        ASSERT_FALSE(textAt(alertText)->visible);
        Key(27, 0, 0);
        h.frame();
        KeyUp(27, 0, 0);
        h.frame();
        EXPECT_TRUE(textAt(alertText)->visible);
        EXPECT_EQ(textAt(alertText)->caption, "Save level 'glade' in project 'forest'?");
        cancelCallback();
        h.frame();
        EXPECT_EQ(exits, 0);
        EXPECT_TRUE(projectsVisible);
        editorExit = savedExit;
        hideProjects();
    }

    // A save that fails keeps the open level and the dialog.
    editorFeed.messages.clear();
    editor.showProjects();
    h.frame();
    Level* open = level;
    level->path = Path("nowhere/x/x.kxl");
    saveloadcallback();
    EXPECT_TRUE(feedHolds("Level save error"));
    EXPECT_EQ(level, open);
    EXPECT_TRUE(projectsVisible);

    // A level that fails to load is not taken as open: a later save cannot
    // overwrite its file with what the loader left.
    editorFeed.messages.clear();
    selectedLevel = 1;
    loadcallback();
    EXPECT_TRUE(feedHolds("Error loading level, see main.log and renderer.log"));
    EXPECT_FALSE(level->path.set());
    EXPECT_EQ(editor.currentProject, -1);
    EXPECT_EQ(editor.currentLevel, -1);
    EXPECT_TRUE(projectsVisible);
    EXPECT_FALSE(editor.saveLevel());
    EXPECT_EQ(d.tree.read("forest/bad/bad.kxl"), "not a level");

    // A main script named outside the project folder is not run.
    d.tree.file("evil.lua", "evilRan = true");
    editor.mainScripts[0] = "../evil.lua";
    editorFeed.messages.clear();
    selectedLevel = 2;
    loadLevelInner();
    EXPECT_TRUE(feedHolds("Refused main script '../evil.lua'"));
    EXPECT_EQ(editor.mainScriptName, "");
    EXPECT_EQ(scripttest::eval("evilRan"), "nil");
    script()->run("opened = nil mainCalled = nil evilRan = nil");
}

}  // namespace
