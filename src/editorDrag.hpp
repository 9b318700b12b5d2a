#pragma once

// The rotate tool's angle snapping while shift is held (the drags themselves
// are Editor::dragSelection, editorDrag.cpp).

// The angle after a turn of `accumulator` degrees with shift held: once the
// turned angle passes the half step (22) of a 45-degree step in the
// direction of the turn, it snaps to that step's multiple of 45; before that
// it stays where it is.
float snapAngle(float angle, float accumulator);
