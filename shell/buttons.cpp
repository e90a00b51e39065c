/*
 * Names the pad's buttons for lookup both ways, reads held buttons through the platform layer, and
 * steps the shared mixer volume while a volume button is held. Each change records its time, so
 * the bar can be drawn for a while afterwards.
 */
#include "shell/buttons.h"

#include "platform/platform.h"
#include "text/draw_text.h"

#include <SDL_mixer.h>
#include <cstring>

int volume = 120;
int volumeChangedAt = -1000; // keeps the bar hidden when the program starts

namespace {
const char* const buttonNames[buttonCount] = {
    "UP", "UP-LEFT", "LEFT", "DOWN-LEFT", "DOWN", "DOWN-RIGHT", "RIGHT", "UP-RIGHT",
    "START", "SELECT", "L", "R", "A", "B", "X", "Y", "VOL+", "VOL-", "CLICK",
};
}

const char* buttonName(int button)
{
    if (button < 0 || button >= buttonCount)
        return nullptr;
    return buttonNames[button];
}

int buttonByName(const char* name)
{
    for (int b = 0; b < buttonCount; b++)
        if (std::strcmp(buttonNames[b], name) == 0)
            return b;
    return -1;
}

int buttonHeld(int button)
{
    return platformButton(button);
}

// Each call steps the volume by 5 for each volume button held; from the start value 120, one call
// with only VOL- held gives 115.
void pollVolumeButtons()
{
    // Both run when both are held, which leaves the volume where it was but shows the bar.
    if (buttonHeld(ButtonVolUp) && volume <= volumeMax) {
        volumeChangedAt = (int)platformTicks();
        volume += 5;
        Mix_Volume(-1, volume);
    }
    if (buttonHeld(ButtonVolDown) && volume > 9) {
        volumeChangedAt = (int)platformTicks();
        volume -= 5;
        Mix_Volume(-1, volume);
    }
}

bool volumeBarVisible()
{
    return (int)platformTicks() - volumeChangedAt < 1000;
}

void drawVolumeBar()
{
    // With volumeMax 240, half is 120, so the bar starts at x 40 and is volume - 5 wide (115 at
    // the start value), between brackets drawn from x 36 and x 281.
    const int half = volumeMax / 2;
    fillRect(160 - half, 200, volume - 5, 10, 0, 255, 0);
    fillRect(156 - half, 196, 3, 18, 0, 255, 0);
    fillRect(156 - half, 196, 8, 3, 0, 255, 0);
    fillRect(156 - half, 211, 8, 3, 0, 255, 0);
    fillRect(161 + half, 196, 3, 18, 0, 255, 0);
    fillRect(156 + half, 196, 8, 3, 0, 255, 0);
    fillRect(156 + half, 211, 8, 3, 0, 255, 0);
}
