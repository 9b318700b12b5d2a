#pragma once

// The head-mounted display's device and per-eye state, which riftInit fills
// (rift.hpp) and the camera, the editor's camera and the head-mounted frame
// read.

#include "HmdKit.hpp"

// The device, or none. The head-mounted frame runs only while it is set.
extern ovrHmd Hmd;
// The device's default field of view of the left and the right eye.
extern ovrFovPort eyesFov[2];
// The eye texture size (the left eye's recommendation, used for both eyes);
// 0 x 0 until riftInit, the window size when there is no device.
extern ovrSizei recommenedTex0Size;
extern ovrEyeRenderDesc EyeRenderDesc[2];
// One projection per eye, row by row; built once from the camera's clip
// distances at set-up. Cameras draw with it only while a device is set.
extern ovrMatrix4f riftProjection[2];
// Per eye: framebuffer, colour texture and depth renderbuffer (0 without a device).
extern unsigned int eyeTexBuffer[2];
extern unsigned int eyeTex[2];
extern unsigned int eyeDepth[2];
// The eye images handed to ovrHmd_EndFrame.
extern ovrGLTexture EyeTexture[2];
// The head pose of each eye, refreshed by the frame before the eye is drawn;
// identity until then.
extern ovrPosef EyeRenderPose[2];
// True while the head-mounted frame draws an eye: what is drawn goes to that
// eye's picture, of the eye texture size, and not to the window.
extern bool drawingEye;
