#pragma once

// The window manager's close request (the WM_DELETE_WINDOW message that a
// title bar's close button sends) to the window of the current GL context.
// The window toolkit takes the window down on that message whatever its close
// callback does; a request taken here never reaches the toolkit, and the
// window stays.

// From now on every close request of that window is first offered to take:
// true keeps it from the toolkit, false lets it through. take runs while the
// window system's events are read, inside whatever call reads them (a frame's
// buffer swap among them): it may only look at the program's state and note
// the request, never draw or call the window system. False, and nothing
// offered, without a current context.
bool offerCloseRequests(bool (*take)());
