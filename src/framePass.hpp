#pragma once

// What the pass being drawn repeats, which the elements it draws read so that
// they step once a frame: the head-mounted frame draws the scene and the
// overlay again for its second eye, a mirror draws the scene again.

// True while a mirror pass draws the level a second time: the scene pass then
// keeps the mirrored view its caller set instead of loading the camera's, and
// draws the transparent meshes of a level without water (else the frame's own
// transparent call draws them, once).
extern bool mirrorPass;
// True while the head-mounted frame draws the scene for its second eye: the
// particle systems then draw without moving, so that they advance once a frame.
extern bool sceneRepeat;
// While set, drawPanels draws without picking and image panels hold their
// cross-fade: the head-mounted frame sets it for its second eye, so that one
// frame handles a click, and steps a fade, once.
extern bool overlayRepeat;
