/*
 * Runs one frame of the pause screen. It discards pending events and reads the held buttons. It
 * returns to the title on SELECT or resumes play on a START pressed after release, then draws the
 * scene with three lines of text over it.
 */
#include "screens/pause.h"

#include "game/scene.h"
#include "localisation/language.h"
#include "platform/platform.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "text/draw_text.h"

int pauseStartReleased = 0;

void runPause()
{
    SDL_Event event;
    while (platformPollEvent(&event)) {
    }
    pollVolumeButtons();
    // The press that paused the game must be let go before START can resume it.
    if (!buttonHeld(ButtonStart))
        pauseStartReleased = 1;
    // SELECT is checked first and clears the release flag, so with both buttons held the title
    // wins.
    if (buttonHeld(ButtonSelect)) {
        gameMode = ModeTitle;
        promptBlinkStart = (int)platformTicks();
        pauseStartReleased = 0;
    }
    if (buttonHeld(ButtonStart) && pauseStartReleased == 1) {
        gameMode = ModePlay;
        pauseStartReleased = 0;
    }

    drawScene();
    drawShadowedCentred(text(26), 91, 90);
    drawShadowedCentred(text(27), 111, 110);
    drawShadowedCentred(text(28), 126, 125);
    if (volumeBarVisible())
        drawVolumeBar();
}
