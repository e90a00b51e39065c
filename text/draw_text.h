#pragma once
// Text in the game's font and the framed panels the screens are built from.

#include <SDL.h>

void drawText(SDL_Surface* target, const char* text, int x, int y, int red, int green, int blue);
void measureText(const char* text, int* width, int* height);
// Width alone, for the many callers that need nothing else.
int textWidth(const char* text);
void drawShadowedCentred(const char* text, int shadowY, int textY);
void drawRoundedBox(SDL_Rect rectangle, int red, int green, int blue);
void drawPanel(SDL_Rect rectangle, int innerRed, int innerGreen, int innerBlue,
               int outerRed, int outerGreen, int outerBlue);
// A filled rectangle in `screen`; the callers' many bars and frames.
void fillRect(int x, int y, int width, int height, int red, int green, int blue);
