/*
 * Defines the shared device and per-eye state with its values before riftInit runs: no device,
 * sizes and GL names 0, identity poses.
 */
#include "riftDevice.hpp"

ovrHmd Hmd = nullptr;
ovrFovPort eyesFov[2] = {};
ovrSizei recommenedTex0Size = {0, 0};
ovrEyeRenderDesc EyeRenderDesc[2] = {};
ovrMatrix4f riftProjection[2] = {};
unsigned int eyeTexBuffer[2] = {0, 0};
unsigned int eyeTex[2] = {0, 0};
unsigned int eyeDepth[2] = {0, 0};
ovrGLTexture EyeTexture[2] = {};
// Identity poses: no turn, no offset.
ovrPosef EyeRenderPose[2] = {{{0, 0, 0, 1}, {0, 0, 0}}, {{0, 0, 0, 1}, {0, 0, 0}}};
bool drawingEye = false;
