#pragma once

// The start of the program: settings, command line, game or editor mode, the
// first level, the Lua registrations and the start script, the GLUT window,
// OpenGL and subsystem initialisation, then the frame loop.

class Conf;

// Memory the process frees stays with it for what it allocates next, instead
// of going back to the system: a game that makes and drops thousands of
// elements, or a level's vertex lists, each frame would otherwise unmap pages
// and fault them in again every frame (the C library trims the top of its
// heap above 128 KB and maps blocks from 128 KB up on their own, unmapping
// them when freed). Blocks of 32 MB and more are still mapped on their own
// and given back when freed. The first thing the program does.
void keepFreedMemory();

// The program's entry algorithm. Returns 0 after a failed start; after a
// successful one the GLUT main loop runs until the process ends.
int runEngine(int argc, char** argv);
// Its first half, before any window: settings, command line, mode, first
// level, Lua registrations and the start script. False (after the log line
// and the alert) when the start cannot go on.
bool startEngine(int argc, char** argv);
// Its second half: GLUT, the window, Initialize and the frame loop.
int openWindowAndRun(int argc, char** argv);

// The command line: "-w" and "-h" each followed by a number set the current
// width and height, "-fullscreen" clears the current-windowed flag; anything
// else is ignored. A number after "-h" is tested before one after "-w".
void readCommandLine(int argc, char** argv, Conf& settings);

// The Lua registrations and the start script, with their log lines; true when
// the start can go on.
bool EarlyInitialize();
bool scriptInit();
// OpenGL defaults and the initialisation of every subsystem, then the script's
// main(); false at the first failure (audio and MIDI never fail it).
bool Initialize();
// The end of the run, as the process ends through os.exit or the window
// system: the Lua state closes, then every loaded level goes. Once is enough;
// a second call does nothing.
void Deinitialize();
