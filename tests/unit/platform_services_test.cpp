/*
 * Checks the services the engine takes from Linux: finding the resource and data folders,
 * expanding the home sign, the microsecond clock, file and folder operations, and running
 * programs. The tests work on real files in temporary folders and start real programs. Environment
 * variables are replaced only within a scope. Failures are expected as return values (false, an
 * empty list or the text "error") and not as exceptions.
 */
#include "ApplicationSupport.hpp"
#include "Clock.hpp"
#include "ResourceFolder.hpp"
#include "SystemServices.hpp"
#include "TildeExpansion.hpp"

#include "os_test_support.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the child gets
// the same environment.
extern char** environ;

#include <csignal>

namespace fs = std::filesystem;

namespace {

// A missing path gives false and does not throw, so this can also check that no folder was made.
bool isFolder(const std::string& path) { return fs::is_directory(path); }

}  // namespace

TEST(ResourceFolder, ComesFromTheSettingOrTheWorkingFolder) {
    std::string cwd = fs::current_path().string();
    {
        ScopedEnv unset("ORRERY_RESOURCES", nullptr);
        // Without the setting the working folder is used. In each case here the result ends in
        // exactly one slash, added only when it is not there yet.
        EXPECT_EQ(lookUpResourceFolder(), cwd + "/");
    }
    {
        ScopedEnv set("ORRERY_RESOURCES", "/srv/game");
        EXPECT_EQ(lookUpResourceFolder(), "/srv/game/");
    }
    {
        ScopedEnv set("ORRERY_RESOURCES", "/srv/game/");
        EXPECT_EQ(lookUpResourceFolder(), "/srv/game/");
    }
    {
        ScopedEnv relative("ORRERY_RESOURCES", "game");
        // A relative setting is joined to the working folder, so the result is absolute.
        EXPECT_EQ(lookUpResourceFolder(), cwd + "/game/");
    }
    {
        // No length or character-set limit.
        std::string deep = "/" + std::string(300, 'a') + "/\xc3\xa9t\xc3\xa9";
        ScopedEnv set("ORRERY_RESOURCES", deep.c_str());
        EXPECT_EQ(lookUpResourceFolder(), deep + "/");
    }
}

TEST(TildeExpansion, ExpandsOnlyTheHomeForms) {
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* path;
        const char* expanded;
    } cases[] = {
        {"~", "/home/player"},
        {"~/", "/home/player/"},
        {"~/x/y.log", "/home/player/x/y.log"},
        {"~other/x", "~other/x"},
        {"a/~/b", "a/~/b"},
        {"/abs", "/abs"},
        {"", ""},
    };
    // The sign counts only at the start, alone or before a slash. Another user's home, as in
    // "~other/x", is not looked up.
    for (const Case& c : cases) EXPECT_EQ(expandTilde(c.path), c.expanded) << c.path;
}

TEST(TildeExpansion, FallsBackToThePasswordDatabase) {
    ScopedEnv home("HOME", nullptr);
    std::string expanded = expandTilde("~/x");
    // The home folder depends on who runs the test, so only the shape is checked: an absolute path
    // that ends in the rest of the text.
    EXPECT_EQ(expanded.front(), '/');
    EXPECT_EQ(expanded.substr(expanded.size() - 2), "/x");
}

TEST(ApplicationSupport, CreatesTheDataFolderWithItsParents) {
    TempFolder home;
    ScopedEnv setHome("HOME", home.path.c_str());
    {
        ScopedEnv noXdg("XDG_DATA_HOME", nullptr);
        // The returned text keeps the home sign, while the folder itself is made under the
        // expanded HOME.
        EXPECT_EQ(userDataFolder(), "~/.local/share");
        EXPECT_TRUE(isFolder(home / ".local/share"));
    }
    {
        std::string xdg = home / "xdg/data";
        ScopedEnv setXdg("XDG_DATA_HOME", xdg.c_str());
        EXPECT_EQ(userDataFolder(), xdg);
        EXPECT_TRUE(isFolder(xdg));
    }
    {
        // The XDG rules call a relative path here invalid, so the setting is ignored and the
        // default folder is used.
        ScopedEnv relativeXdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(userDataFolder(), "~/.local/share");
    }
    EXPECT_EQ(std::string(bundleIdentifier), "org.orrery.engine");
}

TEST(ApplicationSupport, MakeFoldersReportsWhatIsThere) {
    TempFolder root;
    EXPECT_TRUE(makeFolders(root / "a/b/c"));
    // Folders that already exist count as success, so the call can be repeated.
    EXPECT_TRUE(makeFolders(root / "a/b/c"));
    writeFile(root / "file", "x");
    EXPECT_FALSE(makeFolders(root / "file/sub"));
}

namespace {
// A global, because fakeClock takes no arguments and has to find its time somewhere.
uint64_t fakeNow = 0;
uint64_t fakeClock() { return fakeNow; }
}  // namespace

TEST(Clock, IsMonotonicAndReplaceable) {
    uint64_t first = microsecondClock();
    uint64_t second = microsecondClock();
    EXPECT_GT(first, 0u);
    // Two readings can fall within the same microsecond, so equal values are allowed.
    EXPECT_GE(second, first);

    setMicrosecondSource(fakeClock);
    fakeNow = 1234;
    EXPECT_EQ(microsecondClock(), 1234u);
    // Null puts the real clock back; it must not read earlier than before the exchange.
    setMicrosecondSource(nullptr);
    EXPECT_GE(microsecondClock(), second);
}

TEST(SystemServices, ExistenceIsOneStatusTest) {
    TempFolder root;
    writeFile(root / "file", "x");
    EXPECT_TRUE(pathExists(root.path));
    EXPECT_TRUE(pathExists(root / "file"));
    EXPECT_FALSE(pathExists(root / "missing"));
}

TEST(SystemServices, MakeFolderReportsWhetherTheFolderExistsAfterwards) {
    TempFolder root;
    writeFile(root / "file", "x");
    EXPECT_TRUE(makeFolder(root / "new"));
    EXPECT_TRUE(isFolder(root / "new"));
    EXPECT_TRUE(makeFolder(root / "new")) << "already there";
    EXPECT_FALSE(makeFolder(root / "missing/child")) << "one level only";
    EXPECT_FALSE(isFolder(root / "missing"));
    EXPECT_FALSE(makeFolder(root / "file")) << "a file is not a folder";
}

TEST(SystemServices, ListsAFolderSortedWithoutDots) {
    TempFolder root;
    for (const char* name : {"b.txt", "a.lua", "B", "sub"}) writeFile(root / name, "");
    fs::remove(root / "sub");
    fs::create_directory(root / "sub");
    // The order is by character code, so "B" (66) comes before "a.lua" (97).
    std::vector<std::string> expected = {"B", "a.lua", "b.txt", "sub"};
    EXPECT_EQ(listFolder(root.path), expected);
    EXPECT_TRUE(listFolder(root / "missing").empty());
    EXPECT_TRUE(listFolder(root / "a.lua").empty());
}

TEST(SystemServices, CopiesFilesAndFolders) {
    TempFolder root;
    writeFile(root / "tool", "#!/bin/sh\n");
    // The execute bits differ from a plain new file's, so the comparison below shows that
    // permissions are copied too.
    chmod((root / "tool").c_str(), 0755);
    EXPECT_TRUE(copyEntry(root / "tool", root / "copy"));
    EXPECT_EQ(readFile(root / "copy"), "#!/bin/sh\n");
    EXPECT_TRUE(fs::status(root / "copy").permissions() == fs::status(root / "tool").permissions());

    // Longer than the new text, so a tail left over from the old content would be noticed.
    writeFile(root / "copy", "old text that is longer");
    EXPECT_TRUE(copyEntry(root / "tool", root / "copy")) << "replaces an existing file";
    EXPECT_EQ(readFile(root / "copy"), "#!/bin/sh\n");

    fs::create_directories(root / "project/levels");
    writeFile(root / "project/main.lua", "main");
    writeFile(root / "project/levels/a.kxl", "level");
    // The target does not exist yet, so it becomes the copy of the folder and does not get a
    // "project" folder inside it.
    EXPECT_TRUE(copyEntry(root / "project", root / "build"));
    EXPECT_EQ(readFile(root / "build/main.lua"), "main");
    EXPECT_EQ(readFile(root / "build/levels/a.kxl"), "level");

    fs::create_directory_symlink(root / "project", root / "linked");
    // A link to a folder is followed: the copy holds the files and not another link.
    EXPECT_TRUE(copyEntry(root / "linked", root / "fromLink"));
    EXPECT_EQ(readFile(root / "fromLink/levels/a.kxl"), "level");

    EXPECT_TRUE(copyEntry(root / "tool", root / "build")) << "into an existing folder";
    EXPECT_EQ(readFile(root / "build/tool"), "#!/bin/sh\n");
}

// A release is built again while it runs from its folder, or while the game reads its files.
TEST(SystemServices, CopyReplacesAFileInUseByANewOne) {
    TempFolder root;
    writeFile(root / "tool", "new");
    // A real program has to run from the file, because Linux refuses to write into a running
    // executable. The copy therefore succeeds only by putting a new file in its place.
    fs::copy_file("/bin/sleep", root / "running.exe");
    const std::string program = root / "running.exe";
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("600"), nullptr};
    pid_t child;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    const bool copied = copyEntry(root / "tool", root / "running.exe");
    // The child is ended and collected before any check on the copy, so it does not outlive the
    // test; otherwise it would sleep for 600 seconds.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(copied) << "over a running program";
    EXPECT_TRUE(readFile(root / "running.exe") == "new") << "the program file is the copy";

    writeFile(root / "music.ogg", "old sound");
    // Opened before the copy and read after it. Writing into the same file would change what this
    // reader sees, while a new file under the name leaves the old content to it.
    std::ifstream reader(root / "music.ogg", std::ios::binary);
    EXPECT_TRUE(copyEntry(root / "tool", root / "music.ogg"));
    std::string read((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_EQ(read, "old sound") << "an open reader keeps the file it opened, whole";
    EXPECT_EQ(readFile(root / "music.ogg"), "new");

    writeFile(root / "kept", "kept");
    chmod((root / "kept").c_str(), 0444);
    if (access((root / "kept").c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_FALSE(copyEntry(root / "tool", root / "kept")) << "a read-only file stays";
        EXPECT_EQ(readFile(root / "kept"), "kept");
    }
    const std::vector<std::string> expected = {"kept", "music.ogg", "running.exe", "tool"};
    EXPECT_EQ(listFolder(root.path), expected) << "no temporary file is left";
}

TEST(SystemServices, CopyReportsFailure) {
    TempFolder root;
    writeFile(root / "file", "x");
    fs::create_directory(root / "folder");
    EXPECT_FALSE(copyEntry(root / "missing", root / "target"));
    EXPECT_FALSE(pathExists(root / "target"));
    EXPECT_FALSE(copyEntry(root / "file", root / "no/such/folder/file"));
    EXPECT_FALSE(copyEntry(root / "file", root / "file")) << "onto itself";
    // Copying a file onto itself must fail before the target is emptied, so the text is read back.
    EXPECT_EQ(readFile(root / "file"), "x");
    // The target would lie inside the source, and the copy would keep finding its own output.
    EXPECT_FALSE(copyEntry(root / "folder", root / "folder/inside")) << "into itself";
    EXPECT_FALSE(copyEntry(root / "folder", root / "file")) << "a folder over a file";
}

TEST(SystemServices, RunsAProgramDirectlyInItsFolder) {
    TempFolder root;
    // The argument reaches the program as one word, never through a shell.
    EXPECT_EQ(runProgram("echo", "a b; touch injected", ""), "a b; touch injected\n");
    EXPECT_FALSE(pathExists("injected"));
    // The temporary folder may be reached through a link, so the expected path has its links
    // resolved.
    EXPECT_EQ(runProgram("pwd", "", root.path), fs::canonical(root.path).string() + "\n");
    // Standard error is part of the output; a failing program still ran.
    EXPECT_NE(runProgram("ls", root / "missing", "").find("missing"), std::string::npos);
    // Without an argument cat reads standard input, so it ends at once only if that is empty. An
    // empty argument passed on as a word would make cat complain in the output.
    EXPECT_EQ(runProgram("cat", "", ""), "") << "standard input is empty";
}

TEST(SystemServices, AProgramRunsWithBrokenPipesAtTheirDefault) {
    // The engine ignores them; a program it runs must not inherit that.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    const std::string status = runProgram("cat", "/proc/self/status", "");
    std::signal(SIGPIPE, previous);
    const size_t line = status.find("SigIgn:");
    ASSERT_NE(line, std::string::npos) << status;
    // Skips the seven characters of "SigIgn:" and reads the hexadecimal mask after it. Signal n is
    // bit n - 1, so SIGPIPE, 13 on Linux, is bit 12.
    const unsigned long long ignored = std::stoull(status.substr(line + 7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
}

TEST(SystemServices, ExecuteFailsWhenTheProgramCannotRun) {
    TempFolder root;
    EXPECT_EQ(runProgram("no-such-program-here", "x", ""), "error");
    // The program exists, but its working folder does not, and that is reported in the same way as
    // a missing program.
    EXPECT_EQ(runProgram("echo", "x", root / "missing"), "error");
    EXPECT_EQ(runProgram("", "x", ""), "error");
}
