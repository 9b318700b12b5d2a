#pragma once

// Head-mounted-display set-up: the device, the per-eye projections and the
// per-eye framebuffers that the head-mounted frame draws into. riftInit runs
// once, after the window and OpenGL exist; nothing is released afterwards.
// Without any device the per-eye values still hold something usable (identity
// poses, projections from the window and the camera, the window's size), so
// the camera and the 2D passes can read them on the plain path.

#include "HmdKit.hpp"
#include "riftDevice.hpp"

// Opens the device (or a simulated one) and prepares both eyes; logs to the
// main log. Needs the current level's camera for its clip distances.
void riftInit();

// Without a device: the per-eye values again from the window's size and the
// current camera's lens, so the overlay follows a resized window. A device's
// values stay as riftInit set them.
void riftFollowWindow();

// OpenGL at 1920 x 1080, multisample 1, everything else 0.
ovrRenderAPIConfig Get_ovrRenderAPIConfig();
