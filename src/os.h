#pragma once

// The operating-system layer: paths, the platform object reached through
// os(), display modes and the fatal-error alert.

#include <string>

#include "Containers.hpp"
#include "HelperLibString.hpp"

// A path text plus its kind: relative to the resource folder, or absolute.
// Both "/" and "\" separate folders for the file-name operations.
class Path {
public:
    enum Kind { relative = 0, absolute = 1 };

    Path();                  // empty text, relative
    Path(const char* text);  // relative
    Path(String text);       // relative

    void setRelative(String text);
    void setAbsolute(String text);
    void clear();      // empties the text; the kind stays
    bool set() const;  // true when the text is not empty

    bool operator==(const Path& other) const;  // texts only, never the kind
    bool operator!=(const Path& other) const;

    // The text to hand to the operating system: an absolute path as it is; a
    // relative one joined to the resource folder, or tilde-expanded when it
    // starts with "~".
    String getAbsolute() const;
    String getRelative() const;             // "" for an absolute path
    String getRelativeNoExtension() const;  // cut at the first "."
    // getRelative() without the extension of its file name: cut at the last
    // "." after the last separator, so folder names keep their dots. Names
    // the files kept beside a level file.
    String getRelativeStem() const;
    String getFilename() const;
    String getFilenameNoExtension() const;    // cut at the first "."
    String getExtension() const;              // after the last "." anywhere
    String getRelativeDirectory() const;      // "" for an absolute path
    String getRelativeTo(String base) const;  // always ""

private:
    friend bool operator<(const Path& a, const Path& b);

    String text;
    int kind;
};

// The String order of the texts (the key order of a Map keyed by Path).
bool operator<(const Path& a, const Path& b);

// One display mode.
struct ScreenMode {
    unsigned int width;
    unsigned int height;
    unsigned int bitDepth;
    unsigned int refreshRate;
};

// A window description the platform object is built with; nothing reads it.
// (Not called Window: that name is X11's, and X headers meet this one.)
struct OsWindow {
    int colorBits = 32;
    int depthBits = 32;
    bool fullscreen = false;
    bool created = false;
    int width = 1024;
    int height = 768;
    int x = 0;
    int y = 0;
    bool visible = false;
};

// Platform-neutral part of the operating-system object.
class Os {
public:
    Os();
    ~Os();
    Os(const Os&) = delete;
    Os& operator=(const Os&) = delete;

    std::string programPath;     // the invocation path, set by start-up
    std::string launchPath;      // the same again
    std::string resourceFolder;  // the resource folder followed by "/", set by start-up
    OsWindow* window;

    // Runs program with the one argument (none when empty) in folder (the
    // current folder when empty), directly and never through a shell.
    // Returns what it printed, or "error" when it could not be run.
    std::string execute(std::string program, std::string arguments, std::string folder);
    // Copies a file or a whole folder; false when anything failed.
    bool copy(Path source, Path destination);
    int time();                        // 0
    bool yesNo(std::string question);  // asks nothing, true
    bool showMouse();                  // true

    // Hidden by the platform class's own versions: false, false, empty, empty.
    bool mkdir(Path path);
    bool fileExists(Path path);
    Array<ScreenMode> screenModes();
    Array<Path> folderContents(Path path);
};

#include "MacOs.hpp"
