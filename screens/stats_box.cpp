/*
 * Draws the title screen's lifetime statistics list and the summary of the game just played. The
 * list shows eleven of sixteen rows, starting at statsTop, which the title screen moves.
 * formatStatsValue turns a row into text through rowField and the statistics field table. The
 * summary lists the result, each special win of the game and the kills per weapon.
 */
#include "screens/stats_box.h"

#include "assets/assets.h"
#include "localisation/language.h"
#include "persist/statistics.h"
#include "shell/shell.h"
#include "text/draw_text.h"

#include <cstdio>

int statsTop = 0;
int summaryVisible = 0;
int summaryShownAt = 0;

namespace {

const int statsRows = 16;
const int visibleRows = 11;
// A value has room for nine characters; a damaged "stats.dat" may hold far bigger ones.
const int valueBufferSize = 10;


// Rows 0..5 are the kinds of game, 6..10 kills per weapon, 11..15 accuracies.
const int rowField[statsRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23, 24, 25};

// Draws a label and the "+1" or the number after it; returns nothing, the callers step y.
void drawSummaryLine(const char* label, const char* after, int y, int red, int green, int blue)
{
    drawText(screen, label, 55, y, 255, 255, 255);
    drawText(screen, after, textWidth(label) + 65, y, red, green, blue);
}

} // namespace

void formatStatsValue(int row, char* out, int size)
{
    // A non-positive size leaves out untouched; any other call leaves a terminated string, which
    // is empty for a row outside 0..15.
    if (size <= 0)
        return;
    out[0] = 0;
    if (row < 0 || row >= statsRows)
        return;
    int field = rowField[row];
    // For example, an accuracy of 12.5 becomes "12.50 %"; snprintf cuts anything longer than size
    // - 1 characters.
    if (statsFields[field].isDouble)
        std::snprintf(out, (size_t)size, "%2.2f %%", statsDouble(lifetimeStats, field));
    else
        std::snprintf(out, (size_t)size, "%i", statsInt(lifetimeStats, field));
}

void drawStatsBox()
{
    SDL_Rect heading = {32, 49, 100, 20};
    SDL_Rect list = {32, 64, 256, 140};
    drawPanel(heading, 96, 64, 0, 128, 128, 128);
    drawPanel(list, 96, 64, 0, 128, 128, 128);
    // The title keeps statsTop within 0..5, so rows reach 15, the last one; row r takes its label
    // from text r + 4.
    for (int i = 0; i < visibleRows; i++) {
        int row = statsTop + i;
        int y = 69 + 12 * i;
        const char* label = text(row + 4);
        drawText(screen, label, 37, y, 255, 192, 128);
        char value[valueBufferSize];
        formatStatsValue(row, value, sizeof value);
        drawText(screen, value, textWidth(label) + 47, y, 255, 210, 170);
    }
    if (statsTop > 0)
        drawPicture(arrowUpPicture, 152, 56);
    // With statsTop at 5 the last row is already shown, so the down arrow appears only up to 4.
    if (statsTop <= 4)
        drawPicture(arrowDownPicture, 152, 196);
    drawText(screen, text(3), 35, 51, 192, 164, 164);
}

void drawGameSummary()
{
    SDL_Rect panel = {48, 70, 224, 128};
    drawPanel(panel, 0, 0, 255, 255, 255, 255);
    drawSummaryLine(text(gameStats.gamesWon != 0 ? 37 : 38), "+1", 75, 255, 0, 0);

    int y = 87;
    const struct { int value; int id; } specialWins[4] = {
        {gameStats.fullHealthWins, 39},
        {gameStats.captiveFullHealthWins, 40},
        {gameStats.noJumpWins, 41},
        {gameStats.firstWeaponOnlyWins, 42},
    };
    // Only the special wins this game earned get a line, each 12 pixels below the last.
    for (const auto& win : specialWins) {
        if (win.value == 0)
            continue;
        drawSummaryLine(text(win.id), "+1", y, 255, 0, 0);
        y += 12;
    }

    const int kills[5] = {gameStats.killsWeapon1, gameStats.killsWeapon2, gameStats.killsWeapon3,
                          gameStats.killsWeapon4, gameStats.killsWeapon5};
    // The kill lines follow on from where the wins stopped; for example, with two special wins
    // they sit at y 111 to 159.
    for (int k = 1; k <= 5; k++) {
        char count[16];
        std::snprintf(count, sizeof count, "%i", kills[k - 1]);
        drawSummaryLine(text(9 + k), count, y + 12 * (k - 1), 255, 210, 210);
    }
}
