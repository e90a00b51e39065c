#pragma once
// The splash and the title screen with its ticker, prompt and quit box.

#include <SDL.h>

extern int quitConfirmVisible;
extern int promptBlinkStart;
extern int tickerFirstId;
extern int tickerSecondId;
extern int tickerFirstX;
extern int tickerSecondX;
extern int tickerFirstWidth;
extern int tickerSecondWidth;

void runSplash();
void runTitle();
void measureTicker();
void advanceTicker();
