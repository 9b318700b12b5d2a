#include "KeyRepeat.hpp"

// GLX only to find the connection the window toolkit opened: the setting
// belongs to one client connection.
#include <GL/glx.h>
#include <X11/XKBlib.h>

bool reportRepeatsAsPresses() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return false;
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}
