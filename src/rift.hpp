#pragma once

// Head-mounted-display set-up: the device, the per-eye projections and the
// per-eye framebuffers that the head-mounted frame draws into. riftInit runs
// once, after the window and OpenGL exist; nothing is released afterwards.
// Without any device the per-eye values still hold something usable (identity
// poses, projections from the window and the camera, the window's size), so
// the camera and the 2D passes can read them on the plain path.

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
// distances at set-up.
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

// Opens the device (or a simulated one) and prepares both eyes; logs to the
// main log. Needs the current level's camera for its clip distances.
void riftInit();

// OpenGL at 1920 x 1080, multisample 1, everything else 0.
ovrRenderAPIConfig Get_ovrRenderAPIConfig();
