#pragma once
// The few services that differ between the console, the desktop and the simulator.
// Game code asks these instead of SDL's joystick and clock, so that a scripted game
// replays to the same state on every machine. Each program links exactly one
// implementation of this header.

#include <SDL.h>
#include <string>

// Runs before anything else. Returns -1 to go on, or an exit status to end at once
// (the simulator's --help and its option errors).
int platformStart(int argc, char** argv);

// Last words before SDL_Init: window scaling defaults, the simulator's dummy drivers.
void platformBeforeVideo();

// Opens the pad after the video mode is set. Returns 0 when the game cannot be played
// without it (the console's joystick 0 is missing); *handle receives the SDL joystick,
// which may stay null on the desktop (the keyboard needs none).
int platformOpenPad(SDL_Joystick** handle);
void platformClosePad();

// Every event the mode handlers see comes through here; presses and releases of the
// pad always arrive as SDL_JOYBUTTONDOWN / SDL_JOYBUTTONUP with the console's numbers.
int platformPollEvent(SDL_Event* event);

// Held state of one of the 19 console buttons.
int platformButton(int button);

Uint32 platformTicks();
void platformDelay(Uint32 ms);
// The clock as it stands, for the state dump: reading it is not part of the game, so a
// recording neither holds nor supplies it.
Uint32 platformPeekTicks();

// The one seed of the game's random numbers.
unsigned int platformSeed();

// 0 once the loop should stop for a reason of the platform's own: the window was
// closed, or the simulator has run its frames.
int platformKeepRunning();

// After each frame's flip (the simulator dumps, takes screenshots and moves its script on).
void platformFrameDone();

// After the loop, before the shutdown begins.
void platformLoopEnded();

// Hands the machine back to the menu program. Returns only when that failed, with
// the exit status main then returns.
int platformHandBack();

// Root of the achievement store, ending in "/"; empty when there is none.
std::string platformStoreRoot();
