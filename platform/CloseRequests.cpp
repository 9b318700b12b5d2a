#include "CloseRequests.hpp"

// GLX only to find the connection and window the toolkit opened.
#include <GL/glx.h>
#include <X11/Xlib.h>
// The converter of one kind of event from the wire, which decides whether the
// event is queued: the one place that sees every event before the toolkit.
#include <X11/Xlibint.h>

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

WireToEvent xlibConversion = nullptr;
bool (*taker)() = nullptr;
Window window = 0;
Atom protocols = None, deleteWindow = None;

bool closeRequest(const XEvent& event) {
    if (event.type != ClientMessage) return false;
    const XClientMessageEvent& message = event.xclient;
    return message.window == window && message.message_type == protocols && message.format == 32 &&
           static_cast<Atom>(message.data.l[0]) == deleteWindow;
}

Bool convert(Display* display, XEvent* event, xEvent* wire) {
    const Bool queued = xlibConversion(display, event, wire);
    if (queued && closeRequest(*event) && taker()) return False;
    return queued;
}

}  // namespace

bool offerCloseRequests(bool (*take)()) {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr || take == nullptr) return false;
    protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    window = glXGetCurrentDrawable();
    taker = take;
    // Once: a second hook would find this one as the conversion to call.
    if (xlibConversion == nullptr) xlibConversion = XESetWireToEvent(display, ClientMessage, convert);
    return true;
}
