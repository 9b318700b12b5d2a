#pragma once

// The images-and-textures services that the engine shell calls, with their
// final names and signatures, which the images-and-textures component has
// not built yet: stand-ins with the least behaviour.

// Applies a changed engine.textureLevel to the loaded levels' textures.
void updateTextureLevel();

// Registers the Lua table imageTools; always true.
bool imageToolsScriptInit();
