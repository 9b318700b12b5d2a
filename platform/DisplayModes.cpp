#include "DisplayModes.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <string>

namespace {

// A 24-bit visual is stored in 32 bits per pixel, which is what callers
// compare against.
unsigned int reportedDepth(int depth) { return depth == 24 ? 32u : unsigned(depth); }

Display* openWithXlib(const char* name) { return XOpenDisplay(name); }

DisplayConnectionOpener opener = openWithXlib;

// The process's one connection to the X server, opened on first use and closed
// at exit. A child made by fork inherits it but must not speak on it (the
// replies would go to whichever process reads first): it opens its own.
class SharedConnection {
public:
    ~SharedConnection() { close(); }

    Display* get(const std::string& name) {
        if (display && (owner != getpid() || name != openedFor)) close();
        if (!display) display = opener(name.c_str());
        if (display) {
            owner = getpid();
            openedFor = name;
        }
        return display;
    }

    void close() {
        if (display && owner == getpid()) XCloseDisplay(display);
        display = nullptr;
    }

private:
    Display* display = nullptr;
    pid_t owner = 0;
    std::string openedFor;
};

SharedConnection& connection() {
    static SharedConnection shared;
    return shared;
}

struct ScreenReport {
    std::vector<DisplayMode> modes;
    DisplayMode current{0, 0, 0, 0};
};

// What the server reports now; false when the query fails.
bool readScreen(Display* display, ScreenReport& screen) {
    int number = DefaultScreen(display);
    unsigned int depth = reportedDepth(DefaultDepth(display, number));
    screen.modes.clear();
    screen.current = {unsigned(DisplayWidth(display, number)), unsigned(DisplayHeight(display, number)), depth, 0};
    int eventBase, errorBase;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return true;  // one fixed mode, none to list

    XRRScreenConfiguration* config = XRRGetScreenInfo(display, RootWindow(display, number));
    if (!config) return false;
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &sizeCount);
    for (int s = 0; s < sizeCount; ++s) {
        int rateCount = 0;
        short* rates = XRRConfigRates(config, s, &rateCount);
        if (rateCount == 0) screen.modes.push_back({unsigned(sizes[s].width), unsigned(sizes[s].height), depth, 0});
        for (int r = 0; r < rateCount; ++r)
            screen.modes.push_back(
                {unsigned(sizes[s].width), unsigned(sizes[s].height), depth, unsigned(rates[r] > 0 ? rates[r] : 0)});
    }
    // The size the connection saw when it opened may be stale by now: the
    // configuration's own current size is read afresh.
    Rotation rotation = 0;
    int currentSize = XRRConfigCurrentConfiguration(config, &rotation);
    if (currentSize >= 0 && currentSize < sizeCount) {
        bool sideways = rotation & (RR_Rotate_90 | RR_Rotate_270);
        screen.current.width = unsigned(sideways ? sizes[currentSize].height : sizes[currentSize].width);
        screen.current.height = unsigned(sideways ? sizes[currentSize].width : sizes[currentSize].height);
    }
    short rate = XRRConfigCurrentRate(config);
    screen.current.refreshRate = rate > 0 ? unsigned(rate) : 0;
    XRRFreeScreenConfigInfo(config);
    return sizeCount > 0;
}

// The screen of $DISPLAY. A query that fails gives what the last good one read
// from the same display; false only when there is nothing to give.
bool queryScreen(ScreenReport& screen) {
    static std::string lastDisplay;
    static ScreenReport last;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return false;
    Display* display = connection().get(name);
    if (display && readScreen(display, screen)) {
        lastDisplay = name;
        last = screen;
        return true;
    }
    if (lastDisplay != name) return false;
    screen = last;
    return true;
}

DisplayModeSource modeSource = nullptr;
DisplayModeHandle switchedMode = nullptr;

std::deque<DisplayMode>& knownModes() {
    static std::deque<DisplayMode> modes;  // a deque keeps the handles stable
    return modes;
}

}  // namespace

bool operator==(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.bitDepth == b.bitDepth && a.refreshRate == b.refreshRate;
}

std::vector<DisplayMode> xrandrDisplayModes() {
    ScreenReport screen;
    return queryScreen(screen) ? screen.modes : std::vector<DisplayMode>();
}

bool xrandrCurrentMode(DisplayMode& mode) {
    ScreenReport screen;
    if (!queryScreen(screen)) return false;
    mode = screen.current;
    return true;
}

void setDisplayConnectionOpener(DisplayConnectionOpener replacement) {
    opener = replacement ? replacement : openWithXlib;
}

void closeDisplayConnection() { connection().close(); }

void setDisplayModeSource(DisplayModeSource source) { modeSource = source; }

DisplayModeHandle displayModeHandle(const DisplayMode& mode) {
    for (const DisplayMode& known : knownModes())
        if (known == mode) return &known;
    knownModes().push_back(mode);
    return &knownModes().back();
}

std::vector<DisplayModeHandle> displayAvailableModes() {
    std::vector<DisplayMode> modes = modeSource ? modeSource() : xrandrDisplayModes();
    std::vector<DisplayModeHandle> handles;
    handles.reserve(modes.size());
    for (const DisplayMode& mode : modes) handles.push_back(displayModeHandle(mode));
    return handles;
}

DisplayModeHandle displayCurrentMode() {
    if (switchedMode) return switchedMode;
    if (modeSource) {
        std::vector<DisplayMode> modes = modeSource();
        return modes.empty() ? nullptr : displayModeHandle(modes.front());
    }
    DisplayMode mode;
    return xrandrCurrentMode(mode) ? displayModeHandle(mode) : nullptr;
}

bool displaySwitchToMode(DisplayModeHandle mode) {
    if (!mode) return false;
    switchedMode = mode;
    return true;
}

void resetDisplayModeSwitch() { switchedMode = nullptr; }
