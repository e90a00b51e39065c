#pragma once
// The lifetime statistics list and the summary of the game just played.

#include <SDL.h>

extern int statsTop;
extern int summaryVisible;
extern int summaryShownAt;

void drawStatsBox();
void drawGameSummary();

// The text a statistics row shows for its value, cut to fit a nine-character field.
void formatStatsValue(int row, char* out, int size);
