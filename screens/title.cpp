#include "screens/title.h"

int quitConfirmVisible = 0;
int promptBlinkStart = 0;
int tickerFirstId = 21;
int tickerSecondId = 22;
int tickerFirstX = 320;
int tickerSecondX = 0;
int tickerFirstWidth = 0;
int tickerSecondWidth = 0;

void runSplash() {}
void runTitle() {}
void measureTicker() {}
void advanceTicker() {}
