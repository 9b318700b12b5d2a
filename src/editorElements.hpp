#pragma once

// The editor's side windows build their elements the same way: made through
// Editor::add, placed in overlay pixels, hidden until their window shows them.

#include "HelperLibString.hpp"
#include "ObjectAddress.hpp"
#include "Types.hpp"

// A white text panel with its text; the release callback runs on a click.
ObjectAddress hiddenText(const char* name, float x, float y, float z, const char* text, void (*onRelease)() = nullptr);
// A plain panel of that colour and size (fractions of the window in percent mode).
ObjectAddress hiddenPanel(const char* name, float x, float y, float z, Color color, float width, float height,
                          bool percent, void (*onRelease)() = nullptr);
