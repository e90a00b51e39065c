#pragma once
// The console's buttons as SDL joystick 0 numbers them, and the volume control.

#include <SDL.h>

enum Button {
    ButtonUp = 0, ButtonUpLeft = 1, ButtonLeft = 2, ButtonDownLeft = 3, ButtonDown = 4,
    ButtonDownRight = 5, ButtonRight = 6, ButtonUpRight = 7, ButtonStart = 8, ButtonSelect = 9,
    ButtonL = 10, ButtonR = 11, ButtonA = 12, ButtonB = 13, ButtonX = 14, ButtonY = 15,
    ButtonVolUp = 16, ButtonVolDown = 17, ButtonClick = 18, buttonCount = 19
};

// "UP", "UP-LEFT" ... "CLICK", by number; null outside 0..18.
const char* buttonName(int button);
// The number of a button name, or -1.
int buttonByName(const char* name);

extern int volume;
const int volumeMax = 240;
extern int volumeChangedAt;

// Held state of a button this frame (the platform's pad).
int buttonHeld(int button);

void pollVolumeButtons();
void drawVolumeBar();
// The bar is up for a second after each change.
bool volumeBarVisible();
