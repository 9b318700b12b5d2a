/*
 * Shows an error text in a bare X11 window, or prints it when the environment asks for that or no
 * display opens. showAlert picks the route. On the window route the Alert constructor wraps the
 * text and fixes the window's size from it, then run maps the window and handles events until one
 * dismisses it. Painting happens only in answer to Expose events, from the lines and font metrics
 * stored at construction. The Alert must be destroyed before the connection closes, because its
 * destructor still sends requests.
 */
#include "AlertWindow.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

const char* const alertWindowTitle = "Orrery error";

namespace {

const char* const dismissHint = "Press any key or click to continue.";
const size_t columns = 60;
const int margin = 16;

bool alertsToStandardError() {
    const char* setting = std::getenv("ORRERY_ALERTS");
    return setting && std::strcmp(setting, "stderr") == 0;
}

void writeToStandardError(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

// Breaks the message at its newlines and then at blanks so no line is longer
// than the window is wide; an over-long word is cut.
std::vector<std::string> wrap(const std::string& message) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = message.find('\n', start);
        std::string paragraph = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The body runs at least once, so an empty paragraph still yields an empty line and blank
        // lines in the message survive.
        do {
            if (paragraph.size() <= columns) {
                lines.push_back(paragraph);
                break;
            }
            // The search includes index 60, since a blank there leaves exactly 60 characters
            // before it. With no blank up to that point, or only a leading one, the cut is forced
            // at 60; a cut at 0 would add an empty line.
            size_t cut = paragraph.rfind(' ', columns);
            if (cut == std::string::npos || cut == 0) cut = columns;
            lines.push_back(paragraph.substr(0, cut));
            // A blank at the cut is dropped, but a character of a split word is kept: a
            // 130-character word becomes 60, 60 and 10.
            paragraph.erase(0, paragraph[cut] == ' ' ? cut + 1 : cut);
        } while (!paragraph.empty());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Takes the keyboard so that a key press reaches the alert, not the window below.
void takeFocus(Display* display, ::Window window) {
    // Xlib's default handler ends the process on an error such as focusing a window that is not
    // viewable. Errors arrive asynchronously, so XSync must run before the previous handler
    // returns.
    XErrorHandler previous = XSetErrorHandler(ignoreXError);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
}

class Alert {
public:
    Alert(Display* display, const std::string& message) : display(display), lines(wrap(message)) {
        int screen = DefaultScreen(display);
        font = XLoadQueryFont(display, "fixed");
        int charWidth = font ? font->max_bounds.width : 6;
        lineHeight = font ? font->ascent + font->descent + 2 : 15;
        ascent = font ? font->ascent : 11;

        size_t widest = std::strlen(dismissHint);
        for (const std::string& line : lines) widest = std::max(widest, line.size());
        width = int(widest) * charWidth + 2 * margin;
        // The two extra rows are a blank one and the hint. Three lines at the fallback height of
        // 15 give 5 * 15 + 32 = 107 pixels.
        height = int(lines.size() + 2) * lineHeight + 2 * margin;
        // A window larger than the screen starts at 0, which keeps its top left corner visible.
        int x = std::max(0, (DisplayWidth(display, screen) - width) / 2);
        int y = std::max(0, (DisplayHeight(display, screen) - height) / 2);

        window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(width), unsigned(height), 1,
                                     BlackPixel(display, screen), WhitePixel(display, screen));
        XStoreName(display, window, alertWindowTitle);
        XSizeHints hints{};
        hints.flags = PPosition | PMinSize | PMaxSize;
        hints.x = x;
        hints.y = y;
        // Equal minimum and maximum ask the window manager for a fixed size; the text is never
        // wrapped again.
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
        XSetWMNormalHints(display, window, &hints);
        // With this protocol registered, closing the window arrives as a ClientMessage that run
        // can handle, instead of the window manager cutting the connection.
        closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &closeRequest, 1);
        XSelectInput(
            display, window,
            ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        gc = XCreateGC(display, window, 0, nullptr);
        XSetForeground(display, gc, BlackPixel(display, screen));
        if (font) XSetFont(display, gc, font->fid);
    }

    ~Alert() {
        XFreeGC(display, gc);
        if (font) XFreeFont(display, font);
        XDestroyWindow(display, window);
        XSync(display, False);
    }

    Alert(const Alert&) = delete;
    Alert& operator=(const Alert&) = delete;

    // Shows the window and waits for a press and its release, or a close.
    void run() {
        XMapRaised(display, window);
        bool pressed = false;
        while (true) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
                case MapNotify:
                    // Focus can only go to a viewable window, so this waits for the map to be
                    // reported.
                    takeFocus(display, window);
                    break;
                case Expose:
                    // The count tells how many Expose events still follow; draw repaints
                    // everything, so the last one is enough.
                    if (event.xexpose.count == 0) draw();
                    break;
                case KeyPress:
                case ButtonPress:
                    // The release need not match this press: letting go of a key held from before
                    // also ends the alert once another was pressed.
                    pressed = true;
                    break;
                case KeyRelease:
                case ButtonRelease:
                    // The release of a key held before the alert appeared does not count.
                    if (pressed) return;
                    break;
                case ClientMessage:
                    if (Atom(event.xclient.data.l[0]) == closeRequest) return;
                    break;
                default:
                    break;
            }
        }
    }

private:
    void draw() {
        XClearWindow(display, window);
        // XDrawString takes the baseline, not the top of the text.
        int y = margin + ascent;
        for (const std::string& line : lines) {
            XDrawString(display, window, gc, margin, y, line.data(), int(line.size()));
            y += lineHeight;
        }
        y += lineHeight;
        XDrawString(display, window, gc, margin, y, dismissHint, int(std::strlen(dismissHint)));
        XFlush(display);
    }

    Display* display;
    std::vector<std::string> lines;
    XFontStruct* font = nullptr;
    int lineHeight = 0;
    int ascent = 0;
    int width = 0;
    int height = 0;
    ::Window window = 0;
    GC gc = nullptr;
    Atom closeRequest = 0;
};

}  // namespace

void showAlert(const std::string& message) {
    if (alertsToStandardError()) {
        writeToStandardError(message);
        return;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        writeToStandardError(message);
        return;
    }
    {
        Alert alert(display, message);
        alert.run();
    }
    XCloseDisplay(display);
}
