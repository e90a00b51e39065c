// The handheld console: its buttons are SDL joystick 0, its clock SDL's, its store the
// memory card, and its menu program takes the machine back at the end.

#include "platform/platform.h"

#include <ctime>
#include <unistd.h>

namespace {
SDL_Joystick* pad = nullptr;
}

int platformStart(int, char**) { return -1; }
void platformBeforeVideo() {}

int platformOpenPad(SDL_Joystick** handle)
{
    pad = SDL_JoystickOpen(0);
    *handle = pad;
    return pad ? 1 : 0;
}

void platformClosePad()
{
    if (pad && SDL_JoystickOpened(0))
        SDL_JoystickClose(pad);
    pad = nullptr;
}

int platformPollEvent(SDL_Event* event) { return SDL_PollEvent(event); }
int platformButton(int button) { return pad ? SDL_JoystickGetButton(pad, button) : 0; }
Uint32 platformTicks() { return SDL_GetTicks(); }
Uint32 platformPeekTicks() { return SDL_GetTicks(); }
void platformDelay(Uint32 ms) { SDL_Delay(ms); }
unsigned int platformSeed() { return (unsigned int)std::time(nullptr); }
int platformKeepRunning() { return 1; }
void platformFrameDone() {}
void platformLoopEnded() {}

int platformHandBack()
{
    if (chdir("/usr/gp2x") != 0) {
        // The menu is started by its full path all the same.
    }
    execl("/usr/gp2x/gp2xmenu", "/usr/gp2x/gp2xmenu", (char*)nullptr);
    return 1;
}

std::string platformStoreRoot() { return "/mnt/sd/exp/"; }
