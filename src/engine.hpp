#pragma once

// The frame: one call of the GLUT display callback brings the engine's state
// up to date and draws, either once per eye into the head-mounted display or
// into the window (the plain path) with masks, editor, post effects, console,
// overlay, the frame limiter and a pending screenshot.

#include "FileIo.hpp"

// The head-mounted-display switch: on from the start and changed by nothing.
// The head-mounted path runs only while a device (or a simulated one) exists;
// otherwise every frame takes the plain path.
extern bool rift;

// Counter of the deferred display-mode call: 0 for a windowed start, 1 for a
// full-screen start; the call happens when it reaches 4, and it then stays 5.
extern int firstFrameHack;

// GLUT display callback: the frame.
void Display();
// GLUT idle callback: asks for the next frame, and runs it at once when the
// window is hidden (GLUT then calls no display callback).
void Animate();
// The per-frame state update: clock, input, audio, MIDI, texture level, and,
// unless paused or loading, the script's perframe(), level, animation, physics.
void update();
// The plain path's drawing, limiter and screenshot; Display swaps afterwards.
void Draw();
// Draws the current level: mask, background, picking, camera, level, mirrors,
// water, transparent pass, letterbox, panels, post effects and cursor.
void DrawInner();
// Draws the current level's mask level into the stencil. A mask name that
// names no other loaded level, or a mask that leads back to a level being
// drawn, leaves the level unmasked.
void doMask();
// Clears and switches off the stencil after a masked level.
void postDoMask();

// The frame limiter: sleeps for what remains of the period of engine.pauseFps
// (while paused) and of engine.limitFps after the time this frame has taken.
void limitFrameRate();
// Sleeps that many microseconds; nothing for 0 or less.
void sleepMicroseconds(double microseconds);
// How the limiter sleeps: sleepMicroseconds unless a test records the waits.
using FrameSleeper = void (*)(double microseconds);
extern FrameSleeper frameSleeper;

// Saves and clears a pending screenshot (engine.saveFramebuffer) of the
// window's pixels as they are (windowPixelSize).
void saveScreenshot();
