/*
 * Runs the splash and title screens one frame at a time. The title frame passes each button press
 * to takeTitleButton and moves the two-line ticker along the bottom. It then draws the background,
 * statistics, blinking prompt and ticker, then any open summary, quit box and volume bar, so later
 * ones cover earlier ones. The ticker's ids, positions and widths are globals that measureTicker
 * sets up and advanceTicker moves each frame.
 */
#include "screens/title.h"

#include "assets/assets.h"
#include "game/game_achievements.h"
#include "game/new_game.h"
#include "localisation/language.h"
#include "platform/platform.h"
#include "screens/stats_box.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "text/draw_text.h"

int quitConfirmVisible = 0;
int promptBlinkStart = 0;
int tickerFirstId = 21;
int tickerSecondId = 22;
int tickerFirstX = 320;
int tickerSecondX = 0;
int tickerFirstWidth = 0;
int tickerSecondWidth = 0;

namespace {

const char* const creditLine = "by Orlenk";


void takeTitleButton(int button)
{
    Uint32 now = platformTicks();
    switch (button) {
    case ButtonUp:
        if (statsTop > 0)
            statsTop--;
        break;
    case ButtonDown:
        if (statsTop < 5)
            statsTop++;
        break;
    case ButtonStart:
        // START closes the summary first; only when no summary is open does it toggle the quit
        // question.
        if (summaryVisible)
            summaryVisible = 0;
        else
            quitConfirmVisible = !quitConfirmVisible;
        break;
    // For example, with the summary shown at 1000 ms, a B at 2500 ms leaves it up, while a B after
    // 3000 ms closes it. With the quit question open, B quits; otherwise it starts a game.
    case ButtonB:
        if (summaryVisible) {
            // A B still held from the fight must not wave the summary away unread.
            if (now - (Uint32)summaryShownAt > 2000)
                summaryVisible = 0;
        } else if (quitConfirmVisible) {
            quitRequested = 1;
        } else {
            startNewGame();
            gameMode = ModePlay;
        }
        break;
    case ButtonY: {
        int next = currentLanguage() + 1;
        if (next >= languageCount())
            next = 0;
        selectLanguage(next);
        // Texts change with the language, so the widths are measured again.
        measureTicker();
        break;
    }
    default:
        break;
    }
}

void drawPrompt()
{
    Uint32 now = platformTicks();
    Uint32 elapsed = now - (Uint32)promptBlinkStart;
    // The prompt shows for the first 750 ms of each cycle and hides until 1000 ms, then the cycle
    // restarts from now.
    if (elapsed < 750 || elapsed > 1000) {
        const char* prompt = text(2);
        drawText(screen, prompt, 170, 206, 255, 255, 255);
        drawPicture(buttonBPicture, 170 + textWidth(prompt), 204);
    }
    if (elapsed > 1000)
        promptBlinkStart = (int)now;
}

void drawQuitBox()
{
    const char* question = text(43);
    int w = textWidth(question);
    // The box is centred on the 320-pixel width with 10 pixels to spare on each side; for example,
    // a 100-pixel question gives a box from 100 to 220.
    SDL_Rect box = {(Sint16)((320 - w) / 2 - 10), 100, (Uint16)(w + 20), 30};
    drawPanel(box, 0, 0, 255, 255, 255, 255);
    drawText(screen, question, (320 - w) / 2, 110, 255, 255, 255);
}

} // namespace

void runSplash()
{
    SDL_Event event;
    while (platformPollEvent(&event)) {
        // Only face-button presses leave the splash early; otherwise it ends after 5000 ms.
        if (event.type != SDL_JOYBUTTONDOWN)
            continue;
        int b = event.jbutton.button;
        if (b == ButtonA || b == ButtonB || b == ButtonX || b == ButtonY)
            gameMode = ModeTitle;
    }
    if (platformTicks() - splashStartTicks > 5000)
        gameMode = ModeTitle;
    drawPicture(logoPicture, 0, 0);
}

void measureTicker()
{
    tickerFirstWidth = textWidth(text(tickerFirstId));
    // The second line starts 5 pixels after the first one ends.
    tickerSecondX = tickerFirstX + tickerFirstWidth + 5;
    tickerSecondWidth = textWidth(text(tickerSecondId));
}

void advanceTicker()
{
    tickerFirstX -= 1;
    tickerSecondX -= 1;
    // Nothing changes until the first line has gone wholly past the left edge; for example, a line
    // of width 200 is swapped out when x reaches -201.
    if (tickerFirstX + tickerFirstWidth >= 0)
        return;
    tickerFirstId = tickerSecondId;
    tickerSecondId += 1;
    // Line 20 tells how to turn achievements on, so it is left out once they are.
    if (tickerSecondId > 25)
        tickerSecondId = achievementsActive == 1 ? 21 : 20;
    tickerFirstX = tickerSecondX;
    tickerFirstWidth = tickerSecondWidth;
    tickerSecondX = tickerFirstX + tickerFirstWidth + 5;
    if (tickerSecondX < 320)
        tickerSecondX = 320;
    tickerSecondWidth = textWidth(text(tickerSecondId));
}

void runTitle()
{
    SDL_Event event;
    while (platformPollEvent(&event))
        if (event.type == SDL_JOYBUTTONDOWN)
            takeTitleButton(event.jbutton.button);
    pollVolumeButtons();
    advanceTicker();

    fillRect(0, 0, screenWidth, screenHeight, 64, 0, 0);
    drawPicture(titlePicture, 26, 16);
    drawText(screen, creditLine, 185, 48, 220, 180, 0);
    drawStatsBox();
    drawPrompt();
    drawText(screen, text(tickerFirstId), tickerFirstX, 225, 255, 255, 0);
    drawText(screen, text(tickerSecondId), tickerSecondX, 225, 255, 255, 0);
    if (summaryVisible)
        drawGameSummary();
    if (quitConfirmVisible)
        drawQuitBox();
    if (volumeBarVisible())
        drawVolumeBar();
}
