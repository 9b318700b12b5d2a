// Replacing a file: the new bytes take the name only when everything was
// written; otherwise the old file stays whole and no temporary file is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "os_test_support.hpp"
#include "replaceFile.hpp"

namespace {

// Counts the entries directly in the folder, without going into subfolders, so a temporary file
// left behind shows up as one entry too many.
size_t entriesIn(const std::string& folder) {
    size_t n = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder)) n += entry.exists() ? 1 : 0;
    return n;
}

}  // namespace

TEST(ReplaceFile, WritesOrLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string file = folder / "level.kxl";
    writeFile(file, "old level");
    // A mode other than the common 0600 and 0644, so the check at the end can tell a kept mode
    // from a fresh file's default.
    chmod(file.c_str(), 0640);

    // The stream fails part way (a full disk): the old file stays.
    EXPECT_FALSE(replaceFile(String(file), [](std::ostream& out) {
        out << "new";
        // The writer still returns true, so replaceFile has to look at the stream's state and not
        // only at the result.
        out.setstate(std::ios::badbit);
        return true;
    }));
    EXPECT_EQ(readFile(file), "old level");
    // The writer gives up.
    EXPECT_FALSE(replaceFile(String(file), [](std::ostream& out) {
        out << "new";
        // Here the stream is good and the return value alone reports the failure.
        return false;
    }));
    EXPECT_EQ(readFile(file), "old level");
    EXPECT_EQ(entriesIn(folder.path), 1u);

    EXPECT_TRUE(replaceFile(String(file), [](std::ostream& out) {
        out << "new level";
        return true;
    }));
    EXPECT_EQ(readFile(file), "new level");
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file's permissions
    EXPECT_EQ(entriesIn(folder.path), 1u);
}

TEST(ReplaceFile, ReplacesAFileWhoseNameIsAsLongAsAFolderTakes) {
    TempFolder folder;
    // Common Linux file systems take names of up to 255 bytes; 241 leaves 14 for a suffix and 255
    // leaves none, so a temporary name made by lengthening this one would not fit.
    for (size_t length : {241u, 255u}) {
        const std::string file = folder / std::string(length, 'n');
        writeFile(file, "old level");
        EXPECT_TRUE(replaceFile(String(file), [](std::ostream& out) {
            out << "new level";
            return true;
        })) << length;
        EXPECT_EQ(readFile(file), "new level") << length;
    }
    EXPECT_EQ(entriesIn(folder.path), 2u);
}

TEST(ReplaceFile, FailsWhereNoFileCanStand) {
    TempFolder folder;
    // This writer succeeds, so a failure below can only come from the destination.
    auto write = [](std::ostream& out) {
        out << "level";
        return true;
    };
    std::filesystem::create_directory(folder / "in-the-way");
    EXPECT_FALSE(replaceFile(String(folder / "in-the-way"), write));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "in-the-way"));
    EXPECT_FALSE(replaceFile(String(folder / "no-such-folder/level.kxl"), write));
    EXPECT_FALSE(replaceFile(String(""), write));
    // A pipe (as a device) is no file to replace.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(replaceFile(String(folder / "pipe"), write));
    // A rename over the pipe would have put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe"));
    EXPECT_EQ(entriesIn(folder.path), 2u);
}

TEST(ReplaceFile, LeavesAReadOnlyFileAlone) {
    TempFolder folder;
    const std::string file = folder / "level.kxl";
    writeFile(file, "old level");
    chmod(file.c_str(), 0444);
    // Root may write to any file, and so would replace this one.
    if (access(file.c_str(), W_OK) == 0) GTEST_SKIP() << "the file stays writable to this user";
    // Renaming over a file needs write permission on the folder only, so the file's own mode has
    // to be respected separately.
    EXPECT_FALSE(replaceFile(String(file), [](std::ostream& out) {
        out << "new level";
        return true;
    }));
    EXPECT_EQ(readFile(file), "old level");
    EXPECT_EQ(entriesIn(folder.path), 1u);
}

TEST(ReplaceFile, ALinkKeepsPointingAtTheReplacedFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "shared");
    writeFile(folder / "shared/level.kxl", "old level");
    // The target is relative to the link's folder, not to the working directory of the test.
    std::filesystem::create_symlink("shared/level.kxl", folder / "level.kxl");
    EXPECT_TRUE(replaceFile(String(folder / "level.kxl"), [](std::ostream& out) {
        out << "new level";
        return true;
    }));
    // A rename onto the link's own name would replace the link and leave the shared file old.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "level.kxl"));
    EXPECT_EQ(readFile(folder / "shared/level.kxl"), "new level");
    EXPECT_EQ(entriesIn(folder / "shared"), 1u);
}
