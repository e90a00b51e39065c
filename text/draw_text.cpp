/*
 * Draws text in the UI font and filled shapes on SDL surfaces. The text calls return quietly when
 * there is no font, text or target. The rounded box and the panel cut their corners by combining
 * plain rectangle fills.
 */
#include "text/draw_text.h"

#include "shell/shell.h"

#include <SDL_ttf.h>

void drawText(SDL_Surface* target, const char* text, int x, int y, int red, int green, int blue)
{
    // Without the font the game runs on and simply shows no text.
    if (!text || !uiFont || !target)
        return;
    SDL_Color colour = {(Uint8)red, (Uint8)green, (Uint8)blue, 0};
    SDL_Surface* rendered = TTF_RenderText_Blended(uiFont, text, colour);
    if (!rendered)
        return;
    // SDL_BlitSurface reads only x and y from the destination rectangle, so width and height can
    // stay 0.
    SDL_Rect where = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(rendered, nullptr, target, &where);
    SDL_FreeSurface(rendered);
}

void measureText(const char* text, int* width, int* height)
{
    // These stay 0 when there is no text or font, so callers get a 0 by 0 size.
    int w = 0, h = 0;
    if (text && uiFont)
        TTF_SizeText(uiFont, text, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

int textWidth(const char* text)
{
    int w = 0;
    measureText(text, &w, nullptr);
    return w;
}

void drawShadowedCentred(const char* text, int shadowY, int textY)
{
    int w = textWidth(text);
    // Centred on column 160 with a black shadow one pixel right: a width of 60 puts the text at x
    // 130 and the shadow at 131.
    drawText(screen, text, 161 - w / 2, shadowY, 0, 0, 0);
    drawText(screen, text, 160 - w / 2, textY, 255, 255, 255);
}

void fillRect(int x, int y, int width, int height, int red, int green, int blue)
{
    if (!screen)
        return;
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)width, (Uint16)height};
    SDL_FillRect(screen, &r, SDL_MapRGB(screen->format, (Uint8)red, (Uint8)green, (Uint8)blue));
}

void drawRoundedBox(SDL_Rect r, int red, int green, int blue)
{
    // A side of five pixels or less draws nothing.
    if (!screen || r.w <= 5 || r.h <= 5)
        return;
    Uint32 colour = SDL_MapRGB(screen->format, (Uint8)red, (Uint8)green, (Uint8)blue);
    // The fill is inset by 1 and the edge strips by 2, which leaves three pixels unpainted at each
    // corner.
    SDL_Rect pieces[5] = {
        {(Sint16)(r.x + 1), (Sint16)(r.y + 1), (Uint16)(r.w - 2), (Uint16)(r.h - 2)},
        {(Sint16)(r.x + 2), r.y, (Uint16)(r.w - 4), 1},
        {(Sint16)(r.x + 2), (Sint16)(r.y + r.h - 1), (Uint16)(r.w - 4), 1},
        {r.x, (Sint16)(r.y + 2), 1, (Uint16)(r.h - 4)},
        {(Sint16)(r.x + r.w - 1), (Sint16)(r.y + 2), 1, (Uint16)(r.h - 4)},
    };
    for (SDL_Rect& piece : pieces)
        SDL_FillRect(screen, &piece, colour);
}

void drawPanel(SDL_Rect r, int innerRed, int innerGreen, int innerBlue,
               int outerRed, int outerGreen, int outerBlue)
{
    drawRoundedBox(r, outerRed, outerGreen, outerBlue);
    // One pixel in, so the outer colour remains as a one-pixel rim; drawRoundedBox skips the inner
    // box when it is five pixels or less.
    SDL_Rect inner = {(Sint16)(r.x + 1), (Sint16)(r.y + 1), (Uint16)(r.w - 2), (Uint16)(r.h - 2)};
    if (r.w >= 2 && r.h >= 2)
        drawRoundedBox(inner, innerRed, innerGreen, innerBlue);
}
