#include "DisplayModes.hpp"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <deque>

namespace {

// A 24-bit visual is stored in 32 bits per pixel, which is what callers
// compare against.
unsigned int reportedDepth(int depth) { return depth == 24 ? 32u : unsigned(depth); }

// One private connection per query, so nothing depends on GLUT's.
class PrivateDisplay {
public:
    PrivateDisplay() : display(XOpenDisplay(nullptr)) {}
    ~PrivateDisplay() {
        if (display) XCloseDisplay(display);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Null when there is no display or it lacks XRandR.
    Display* withRandr() const {
        int eventBase, errorBase;
        if (!display || !XRRQueryExtension(display, &eventBase, &errorBase)) return nullptr;
        return display;
    }
    Display* get() const { return display; }

private:
    Display* display;
};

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
    std::vector<DisplayMode> modes;
    PrivateDisplay connection;
    Display* display = connection.withRandr();
    if (!display) return modes;
    int screen = DefaultScreen(display);
    unsigned int depth = reportedDepth(DefaultDepth(display, screen));
    int sizeCount = 0;
    XRRScreenSize* sizes = XRRSizes(display, screen, &sizeCount);
    for (int s = 0; s < sizeCount; ++s) {
        int rateCount = 0;
        short* rates = XRRRates(display, screen, s, &rateCount);
        if (rateCount == 0) {
            modes.push_back({unsigned(sizes[s].width), unsigned(sizes[s].height), depth, 0});
            continue;
        }
        for (int r = 0; r < rateCount; ++r)
            modes.push_back(
                {unsigned(sizes[s].width), unsigned(sizes[s].height), depth, unsigned(rates[r] > 0 ? rates[r] : 0)});
    }
    return modes;
}

bool xrandrCurrentMode(DisplayMode& mode) {
    PrivateDisplay connection;
    Display* display = connection.get();
    if (!display) return false;
    int screen = DefaultScreen(display);
    mode = {unsigned(DisplayWidth(display, screen)), unsigned(DisplayHeight(display, screen)),
            reportedDepth(DefaultDepth(display, screen)), 0};
    if (connection.withRandr()) {
        if (XRRScreenConfiguration* config = XRRGetScreenInfo(display, RootWindow(display, screen))) {
            short rate = XRRConfigCurrentRate(config);
            mode.refreshRate = rate > 0 ? unsigned(rate) : 0;
            XRRFreeScreenConfigInfo(config);
        }
    }
    return true;
}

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
