#pragma once
// The program-wide handles and the top-level mode.

#include <SDL.h>
#include <SDL_ttf.h>

enum GameMode { ModeSplash = 0, ModeTitle = 1, ModePause = 2, ModePlay = 3 };

const int screenWidth = 320;
const int screenHeight = 240;
const int screenBytesPerPixel = 2;
const int frameMilliseconds = 29;

extern int gameMode;
extern int quitRequested;
extern SDL_Surface* screen;
extern SDL_Joystick* joystick;
extern TTF_Font* uiFont;
extern Uint32 splashStartTicks;
extern Uint32 frameStartTicks;

// Start-up gave up on SDL, the video mode or the pad. Not 0, which would read as success,
// and not 1, which means the menu program could not be started.
const int exitStartupFailed = 3;

// The game's version, written into recordings of sessions.
extern const char* const gameVersion;

// Start-up, from the platform's options to the moment before the first frame: -1 when
// the game can run, else the status to exit with.
int startGame(int argc, char** argv);
// The shutdown after the last frame, up to the settings saved.
void shutDownGame();

// The whole program: start-up, frame loop, shutdown, hand-back.
int vexmoorMain(int argc, char** argv);

// True when an argument is exactly "-fullscreen".
bool wantsFullscreen(int argc, char** argv);

// How long the loop waits after a frame whose work took `elapsed` milliseconds.
Uint32 framePacingDelay(Uint32 elapsed);

// One pass of the frame loop: clear, run the mode, pace, notices, flip.
void runFrame();
