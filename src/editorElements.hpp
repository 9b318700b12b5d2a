#pragma once

// The editor's side windows build their elements the same way: made through
// Editor::add, placed in overlay pixels, hidden until their window shows them.

#include "Containers.hpp"
#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"
#include "editor.hpp"

// Where a side window's elements begin: right of the left bar, and below the
// top bar and the view's title under it.
constexpr float windowLeft = barDepth + 10;
constexpr float windowTop = -barDepth - 35;

// A white text panel with its text; the release callback runs on a click.
ObjectAddress hiddenText(const char* name, float x, float y, float z, const char* text, void (*onRelease)() = nullptr);
// A plain panel of that colour and size (fractions of the window in percent mode).
ObjectAddress hiddenPanel(const char* name, float x, float y, float z, Color color, float width, float height,
                          bool percent, void (*onRelease)() = nullptr);

// A side window's backdrop, "<window>Fade": the whole window darkened (black
// at half alpha, in percent mode) at depth 90, beneath the window's own
// elements at depths from 91 up. Hidden.
ObjectAddress windowFade(const String& window);

// A side window's open-or-close step of this frame, polled in this order:
// Editor::deactivateGui closes it (shown becomes false), else
// Editor::activateGui opens it (shown becomes true). Then the elements are
// shown while the flag is set and hidden while it is not. The flag is the
// window's own, so a window may also clear it itself. Returns the flag.
bool stepSideWindow(const String& window, bool& shown, const Array<ObjectAddress>& elements);
