#pragma once

#include <string>

// Shows the message in a small modal window of our own (plain Xlib on a
// private connection, so it works before the engine's window exists) and
// blocks until a key or mouse button is pressed and released in it, or the
// window is closed. Without a display, or with ORRERY_ALERTS=stderr, the
// message goes to standard error and the call returns at once.
void showAlert(const std::string& message);

// The window's title, by which tests find it.
extern const char* const alertWindowTitle;
