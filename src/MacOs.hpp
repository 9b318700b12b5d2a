#pragma once

// The platform class of the operating-system layer. Callers call its members
// directly; nothing is virtual.

#include <cstdio>
#include <iosfwd>

#include "DisplayModes.hpp"
#include "os.h"

class MacSystem : public Os {
public:
    MacSystem();

    String resourceBase;  // the resource folder followed by "/", looked up on first need
    bool resourceBaseKnown = false;

    // "ERROR:" + message to the main log, then a modal alert until dismissed.
    bool error(std::string message);
    bool fileExists(Path path);    // anything (file or folder) is there
    bool folderExists(Path path);  // the same test as fileExists
    // Creates one folder (the parent must exist); true when the folder
    // exists afterwards.
    bool mkdir(Path path);
    // The entry names of a folder as relative paths, sorted, without "." and "..".
    Array<Path> folderContents(Path path);
    // The usable modes (at least 800x600 and 16 bits); refreshes macModes.
    Array<ScreenMode> screenModes();

    bool init();
    bool perFrame();
    bool killWindow();
    bool createWindow(char* title);
};

// The one operating-system object.
MacSystem* os();

// Mode key "<width>X<height>X<bitDepth>" to the platform's mode handle.
extern Map<String, DisplayModeHandle> macModes;
// The mode shown before the first switch to full screen; null until captured.
extern DisplayModeHandle macStartMode;

// True when the file (an absolute path, or one relative to the working folder)
// is a pipe: opening it to read would wait for a writer, perhaps for ever, so
// the engine's readers take it as a file they cannot open.
bool isPipe(const String& path);
// The engine's readers open a file through these: fopen(path, "rb"), or null
// for a pipe; and in opened to read path in binary, or left closed for a pipe.
std::FILE* openToRead(const String& path);
void openToRead(std::ifstream& in, const String& path);

// The key of a mode in macModes, such as "1024X768X32".
String screenModeKey(unsigned int width, unsigned int height, unsigned int bitDepth);
