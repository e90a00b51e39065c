#pragma once
// bench-trace: what the game draws in the counted frames, and the state it draws from.
//
// draws.txt holds every fill, blit, text and flip the game makes, one a line, with the
// picture named by its slot; scene.txt the state each picture of the frame is drawn from
// (taken as drawScene, the statistics box and the notices begin). The floor program builds
// its own frames from scene.txt by the drawing rules alone and prints them in the format of
// draws.txt, so that the two can be compared line by line.

#include <string>

bool traceBegin(const std::string& directory);
void traceFrame(int frame);
void traceEnd();
