#pragma once

// The level's water mesh (flags bit 4): a surface whose texture layers
// scroll with time. With engine.water "best" the whole level is first
// rendered mirrored about the water's height into a 512 x 512 texture, and
// the water is drawn through "shaders/water_spec_fresnel.fp" and
// "shaders/water_spec_fresnel_hardware.vp" with that image, its material's
// textures in slots 1 and 3 and the sun; with water.zBias 0 through a
// variant of the fragment program that leaves the depth as it is. The
// fallback draws two blended, scrolling layers without programs. The scroll
// offsets are written into the water's material and add up over the run.

#include "gl.hpp"

#include "HelperLibString.hpp"
#include "Types.hpp"

class Material;
class Object;

extern int waterX, waterY;
extern GLuint glWaterName;  // the mirror texture; 0 before waterInit made it
// The values of the Lua table water.
extern float waterZBias;
extern float waterDistort;
extern float waterFresnel;
extern FloatVector2d waterDirection;
// Program indices; -1 none.
extern int waterFragmentShaderFresnel, waterVertexShaderFresnel;
extern int waterFragmentShaderFresnelNOZ, waterVertexShaderFresnelNOZ;
// Each drawing function has been called: it scrolls from its second call in
// the run on.
extern bool waterBestCalled, waterBadCalled;

// The line of the fresnel program that writes the fragment's depth.
inline constexpr const char* waterDepthLine = "SUB result.depth, fragment.position.z, z;";

// Loads the programs (the variant without the depth line made from the
// fresnel program's own text) and makes the mirror texture, when assembly
// fragment programs exist; true.
bool waterInit();
// The mirror render of the water.
void drawReflect();
// The water through the fresnel programs with its mirror image.
void drawWaterBest();
// The water as two blended layers without programs.
void drawWaterBad();
// Eye-linear texture generation on unit 0 (see mirrorRender.hpp).
void config_projective_pass();

// The program text read line by line, each line ending in "\n", without any
// occurrence of waterDepthLine.
String withoutDepthLine(const String& text);
// How far the mirror is lifted: 100 / (camera y - water y); 0 when zBias is
// 0 or the camera is at the water's height, or the result would not be finite.
double waterLift(float zBias, double cameraY, double waterY);
// The fragment program's depth offset, 0.08 zBias / (camera y - water y),
// under the same rule.
float waterDepthOffset(float zBias, double cameraY, double waterY);
// One frame's scroll of the water's layers by direction x time, written into
// its material: with best, layer 2 by the rate, layer 3 by (0.45, 0.35) of it
// and layer 4 by (2, 1) of it, layers 3 and 4 taking the scales of layers 2
// and 0; else layer 0 by the rate and layer 3 by (0.45, 0.35) of it, layer 3
// taking the scale of layer 0. The rate makes a direction of 1 one world unit
// per unit of time: the uv extent of the base layer (2 or 0) over the box's x
// (z) extent. A mesh whose box or uv box has no x or z extent scrolls nothing.
void scrollWater(Material& material, Object& mesh, FloatVector2d direction, float time, bool best);
