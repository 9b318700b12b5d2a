#pragma once

// The editor's lightmap rebuild of the selection, asked for by the "Rebuild
// Lightmap" button or the b key (renderLMMode). Baking blocks the program, so
// it takes two frames: the asking frame ends with the banner "rendering.tga"
// on screen, and the next frame's first editor pass bakes while the banner
// still shows.

class Object;

// The bake of one mesh at width x height; Lightmap::build of the engine's
// baker unless a test puts a recorder here.
extern bool (*bakeMeshLightmap)(Object* mesh, int width, int height);

// The banner while a rebuild is pending: 190 x 50 pixels, centred, its bottom
// edge 50 pixels above the window's. It leaves blending and the banner's
// texture on unit 0 on for what the frame draws next.
void drawLightmapBanner();
