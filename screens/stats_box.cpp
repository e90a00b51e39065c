#include "screens/stats_box.h"

int statsTop = 0;
int summaryVisible = 0;
int summaryShownAt = 0;

void drawStatsBox() {}
void drawGameSummary() {}
void formatStatsValue(int, char* out, int size) { if (size > 0) out[0] = 0; }
