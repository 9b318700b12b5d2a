#pragma once

// Which of the mirror and water passes the plain frame runs, by
// engine.water, engine.reflect, whether assembly fragment programs exist and
// whether the level has reflective meshes: the water's mirror (water "best"
// with programs) and the meshes' mirrors (reflective meshes with programs)
// before the level; after it the reflective meshes ("best" with programs,
// else "bad") and the water ("best" with programs; "good", "bad", or "best"
// without programs through the fallback; any other value none).

#include "HelperLibString.hpp"

// The passes, called through this table; tests put counters in its place.
struct MirrorPassCalls {
    void (*waterMirror)();
    void (*objectMirrors)();
    void (*objectsBest)();
    void (*objectsBad)();
    void (*waterBest)();
    void (*waterBad)();
};
// The renderer's own passes.
extern const MirrorPassCalls mirrorPasses;

struct MirrorPassChoice {
    String water;
    String reflect;
    bool fragmentPrograms;
    bool reflective;
};

// The passes that come before the level is drawn.
void drawMirrorsBeforeLevel(const MirrorPassChoice& choice, const MirrorPassCalls& calls = mirrorPasses);
// The passes that come after the level (and the editor's scene drawing).
void drawMirrorsAfterLevel(const MirrorPassChoice& choice, const MirrorPassCalls& calls = mirrorPasses);
