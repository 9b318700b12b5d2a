/*
 * Turns engine paths into absolute ones and passes them to the platform's file helpers, reports
 * errors and lists the usable display modes. The file members of MacSystem go through
 * Path::getAbsolute, which keeps the resource folder in the os() object after its first lookup.
 * screenModes also fills macModes, so a mode's handle can be found later by its screenModeKey.
 */
#include "MacOs.hpp"

#include "AlertWindow.hpp"
#include "Log.hpp"
#include "ResourceFolder.hpp"
#include "SystemServices.hpp"
#include "TildeExpansion.hpp"

#include <fstream>
#include <utility>

Map<String, DisplayModeHandle> macModes;
DisplayModeHandle macStartMode = nullptr;

namespace {

// The alert shows at most this many characters; the log keeps them all.
const size_t alertLength = 255;

}  // namespace

MacSystem* os() {
    static MacSystem system;
    return &system;
}

MacSystem::MacSystem() { macStartMode = nullptr; }

// Absolute text comes back unchanged and a leading "~" is expanded; the rest, empty text included,
// is put behind the resource folder.
String Path::getAbsolute() const {
    if (kind == absolute) return text;
    if (!text.empty() && text[0] == '~') return expandTilde(text);
    MacSystem* system = os();
    // The flag marks the lookup as done, so it isn't repeated even if it gave an empty text.
    if (!system->resourceBaseKnown) {
        system->resourceBase = lookUpResourceFolder();
        system->resourceBaseKnown = true;
    }
    return system->resourceBase + text;
}

bool MacSystem::error(std::string message) {
    logs()[logMain].write("ERROR:" + message);
    showAlert(message.substr(0, alertLength));
    return true;
}

bool MacSystem::fileExists(Path path) { return pathExists(path.getAbsolute()); }

bool MacSystem::folderExists(Path path) { return pathExists(path.getAbsolute()); }

bool isPipe(const String& path) { return pathIsPipe(path); }

std::FILE* openToRead(const String& path) { return isPipe(path) ? nullptr : std::fopen(path.c_str(), "rb"); }

void openToRead(std::ifstream& in, const String& path) {
    if (!isPipe(path)) in.open(path, std::ios::binary);
}

bool MacSystem::mkdir(Path path) { return makeFolder(path.getAbsolute()); }

Array<Path> MacSystem::folderContents(Path path) {
    Array<Path> entries;
    for (const std::string& name : listFolder(path.getAbsolute())) entries.pushBack(Path(String(name)));
    return entries;
}

String screenModeKey(unsigned int width, unsigned int height, unsigned int bitDepth) {
    return String(width) + "X" + String(height) + "X" + String(bitDepth);
}

Array<ScreenMode> MacSystem::screenModes() {
    Array<ScreenMode> modes;
    for (DisplayModeHandle handle : displayAvailableModes()) {
        const DisplayMode& mode = *handle;
        if (mode.bitDepth < 16 || mode.width < 800 || mode.height < 600) continue;
        // The key leaves out the refresh rate, so of several modes differing only in that, the
        // last one listed keeps the entry, while the returned list holds them all.
        macModes[screenModeKey(mode.width, mode.height, mode.bitDepth)] = handle;
        modes.pushBack(ScreenMode{mode.width, mode.height, mode.bitDepth, mode.refreshRate});
    }
    modes.reverse();
    // One pass only: a size listed with several refresh rates may stay partly unordered.
    for (size_t i = 0; i + 1 < modes.size(); ++i) {
        const ScreenMode& current = modes[i];
        const ScreenMode& next = modes[i + 1];
        // Neighbours of one size with 32 then 16 bits become 16 then 32.
        if (next.width == current.width && next.height == current.height && next.bitDepth < current.bitDepth)
            std::swap(modes[i], modes[i + 1]);
    }
    return modes;
}

bool MacSystem::init() { return true; }
bool MacSystem::perFrame() { return true; }
bool MacSystem::killWindow() { return true; }
bool MacSystem::createWindow(char* title) { return true; }
