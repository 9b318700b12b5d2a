/*
 * Turns a frame's mirror and water choices into calls through a table of passes, one function
 * before the level and one after.
 */
#include "mirrorPasses.hpp"

#include "reflectiveObjects.hpp"
#include "water.hpp"

// Filled by position: the six entries share one signature, so a swapped pair would still compile.
const MirrorPassCalls mirrorPasses = {
    drawReflect, drawReflectiveObjectsReflect, drawReflectiveObjectsBest, drawReflectiveObjectsBad, drawWaterBest,
    drawWaterBad};

void drawMirrorsBeforeLevel(const MirrorPassChoice& choice, const MirrorPassCalls& calls) {
    if (choice.water == "best" && choice.fragmentPrograms) calls.waterMirror();
    if (choice.reflective && choice.fragmentPrograms) calls.objectMirrors();
}

void drawMirrorsAfterLevel(const MirrorPassChoice& choice, const MirrorPassCalls& calls) {
    if (choice.reflective) {
        if (choice.fragmentPrograms && choice.reflect == "best")
            calls.objectsBest();
        else if (choice.reflect == "bad")
            calls.objectsBad();
    }
    // "best" reaches the second test only without fragment programs.
    if (choice.water == "best" && choice.fragmentPrograms)
        calls.waterBest();
    else if (choice.water == "good" || choice.water == "bad" || choice.water == "best")
        calls.waterBad();
}
