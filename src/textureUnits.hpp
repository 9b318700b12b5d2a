#pragma once

// The fixed-function texture units: how many GL offers, which is current,
// and turning their texturing off.

// Texture units GL offers (GL_MAX_TEXTURE_UNITS); units at or above it are
// never addressed.
int textureUnitCount();
// Makes unit current when GL has it; false (nothing done) otherwise.
bool activeUnit(int unit);
// Turns cube-map and/or 2D texturing off on a unit GL has; the unit stays current.
void unitOff(int unit, bool cubeMap, bool texture2d);
// Texture generation of S, T and R (and Q) off on the current unit.
void textureGenerationOff(bool q);
// 2D texturing off on the texture units first to last that the hardware has;
// unit 0 is active afterwards.
void texture2dOff(int first, int last);
