#include "screens/pause.h"

int pauseStartReleased = 0;

void runPause() {}
