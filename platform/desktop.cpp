// The desktop: the keyboard and the first gamepad stand in for the console's buttons,
// and the 320x240 picture is shown three times as large.

#include "platform/platform.h"

#include "platform/replay.h"
#include "platform/store_root.h"
#include "shell/buttons.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>
#include <unistd.h>

namespace {

bool closeRequested = false;
unsigned int seed = 0;
long frames = 0;
SDL_Joystick* pad = nullptr;

// What the keyboard and the gamepad hold, kept apart so that either can let go.
bool keyHeld[buttonCount];
bool padHeld[buttonCount];
bool padAxisDir[4]; // up, down, left, right from the stick
bool padHatDir[4];
bool held[buttonCount];
std::deque<SDL_Event> pending;

enum { DirUp, DirDown, DirLeft, DirRight };

int buttonForKey(SDLKey key)
{
    switch (key) {
    case SDLK_UP: case SDLK_KP8: return ButtonUp;
    case SDLK_DOWN: case SDLK_KP2: return ButtonDown;
    case SDLK_LEFT: case SDLK_KP4: return ButtonLeft;
    case SDLK_RIGHT: case SDLK_KP6: return ButtonRight;
    case SDLK_z: return ButtonX;
    case SDLK_x: case SDLK_RETURN: case SDLK_KP_ENTER: return ButtonB;
    case SDLK_c: return ButtonY;
    case SDLK_a: return ButtonA;
    case SDLK_ESCAPE: return ButtonStart;
    case SDLK_BACKSPACE: return ButtonSelect;
    case SDLK_q: return ButtonL;
    case SDLK_w: return ButtonR;
    case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return ButtonVolUp;
    case SDLK_MINUS: case SDLK_KP_MINUS: return ButtonVolDown;
    default: return -1;
    }
}

// sdl12-compat presents a recognised gamepad in SDL's standard controller layout.
// Face buttons go by position: the console has A on the left, B on the right,
// X at the bottom and Y at the top.
int buttonForPadButton(int b)
{
    switch (b) {
    case 0: return ButtonX;      // south
    case 1: return ButtonB;      // east
    case 2: return ButtonA;      // west
    case 3: return ButtonY;      // north
    case 4: return ButtonSelect; // back
    case 6: return ButtonStart;
    case 7: return ButtonClick;  // left stick press
    case 9: return ButtonL;
    case 10: return ButtonR;
    case 11: return ButtonUp;
    case 12: return ButtonDown;
    case 13: return ButtonLeft;
    case 14: return ButtonRight;
    default: return -1;
    }
}

void recompute()
{
    bool dir[4];
    const int cardinal[4] = {ButtonUp, ButtonDown, ButtonLeft, ButtonRight};
    for (int d = 0; d < 4; d++)
        dir[d] = keyHeld[cardinal[d]] || padHeld[cardinal[d]] || padAxisDir[d] || padHatDir[d];

    bool now[buttonCount];
    for (int b = 0; b < buttonCount; b++)
        now[b] = keyHeld[b] || padHeld[b];
    for (int d = 0; d < 4; d++)
        now[cardinal[d]] = dir[d];
    // Two arrows together also hold the diagonal between them.
    now[ButtonUpLeft] = dir[DirUp] && dir[DirLeft];
    now[ButtonUpRight] = dir[DirUp] && dir[DirRight];
    now[ButtonDownLeft] = dir[DirDown] && dir[DirLeft];
    now[ButtonDownRight] = dir[DirDown] && dir[DirRight];

    for (int b = 0; b < buttonCount; b++) {
        if (now[b] == held[b])
            continue;
        held[b] = now[b];
        SDL_Event e;
        e.type = now[b] ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.type = e.type;
        e.jbutton.which = 0;
        e.jbutton.button = (Uint8)b;
        e.jbutton.state = now[b] ? SDL_PRESSED : SDL_RELEASED;
        pending.push_back(e);
    }
}

void takeRawEvent(const SDL_Event& raw)
{
    switch (raw.type) {
    case SDL_QUIT:
        // Closing the window ends the game the way the quit box would.
        closeRequested = true;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int b = buttonForKey(raw.key.keysym.sym);
        if (b >= 0)
            keyHeld[b] = raw.type == SDL_KEYDOWN;
        break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
        int b = buttonForPadButton(raw.jbutton.button);
        if (b >= 0)
            padHeld[b] = raw.type == SDL_JOYBUTTONDOWN;
        break;
    }
    case SDL_JOYAXISMOTION:
        if (raw.jaxis.axis == 0) {
            padAxisDir[DirLeft] = raw.jaxis.value < -16000;
            padAxisDir[DirRight] = raw.jaxis.value > 16000;
        } else if (raw.jaxis.axis == 1) {
            padAxisDir[DirUp] = raw.jaxis.value < -16000;
            padAxisDir[DirDown] = raw.jaxis.value > 16000;
        }
        break;
    case SDL_JOYHATMOTION:
        padHatDir[DirUp] = raw.jhat.value & SDL_HAT_UP;
        padHatDir[DirDown] = raw.jhat.value & SDL_HAT_DOWN;
        padHatDir[DirLeft] = raw.jhat.value & SDL_HAT_LEFT;
        padHatDir[DirRight] = raw.jhat.value & SDL_HAT_RIGHT;
        break;
    default:
        break;
    }
    recompute();
}

} // namespace

int platformStart(int, char**)
{
    seed = (unsigned int)std::time(nullptr);
    // A session can be recorded for the simulator to play back exactly.
    const char* record = std::getenv("VEXMOOR_RECORD");
    if (record && *record && !replayOpenForWriting(record, seed))
        std::fprintf(stderr, "vexmoor: cannot record the session to '%s'\n", record);
    return -1;
}

void platformBeforeVideo()
{
    // The player's own settings win; these are only our defaults.
    setenv("SDL12COMPAT_WINDOW_SCALING", "3", 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
}

int platformOpenPad(SDL_Joystick** handle)
{
    // The keyboard is always there; a gamepad is welcome but not needed.
    if (SDL_NumJoysticks() > 0)
        pad = SDL_JoystickOpen(0);
    *handle = pad;
    return 1;
}

void platformClosePad()
{
    if (pad && SDL_JoystickOpened(0))
        SDL_JoystickClose(pad);
    pad = nullptr;
}

int platformPollEvent(SDL_Event* event)
{
    // Only the pad's presses and releases reach the game; the handlers would drop
    // everything else, and a recording need not hold it.
    for (;;) {
        if (!pending.empty()) {
            *event = pending.front();
            pending.pop_front();
            replayWriteEvent(*event);
            return 1;
        }
        SDL_Event raw;
        if (!SDL_PollEvent(&raw)) {
            replayWriteDrained();
            return 0;
        }
        takeRawEvent(raw);
    }
}

int platformButton(int button)
{
    if (button < 0 || button >= buttonCount)
        return 0;
    return held[button] ? 1 : 0;
}

Uint32 platformTicks()
{
    Uint32 now = SDL_GetTicks();
    replayWriteTicks(now);
    return now;
}

Uint32 platformPeekTicks()
{
    return SDL_GetTicks();
}

void platformDelay(Uint32 ms)
{
    SDL_Delay(ms);
}

unsigned int platformSeed()
{
    return seed;
}

int platformKeepRunning()
{
    return closeRequested ? 0 : 1;
}

void platformFrameDone()
{
    replayWriteFrameEnd(++frames);
}

void platformLoopEnded()
{
    replayClose();
}

int platformHandBack()
{
    // The desktop has no menu to return to, unless one is named.
    const char* menu = std::getenv("VEXMOOR_MENU");
    if (!menu || !*menu)
        return 0;
    std::string path = menu;
    if (char* full = realpath(menu, nullptr)) {
        path = full;
        std::free(full);
    }
    std::string directory = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    if (directory.empty())
        directory = path[0] == '/' ? "/" : ".";
    if (chdir(directory.c_str()) == 0)
        execl(path.c_str(), path.c_str(), (char*)nullptr);
    return 1;
}

std::string platformStoreRoot()
{
    return desktopStoreRoot();
}
