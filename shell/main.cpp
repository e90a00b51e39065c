/*
 * Runs the whole program. Start-up brings up the platform, SDL, the video mode, the pad, audio,
 * the font, the achievements, the saved settings and statistics, and the pictures and sounds. Each
 * pass of the loop then dispatches on gameMode to that mode's screen, paces the frame to
 * frameMilliseconds, draws achievement notices and flips. Shutdown releases the same resources and
 * saves the settings, and setting quitRequested is what ends the loop.
 */
#include "shell/shell.h"

#include "achievements/exp.h"
#include "assets/assets.h"
#include "game/game_achievements.h"
#include "game/player.h"
#include "localisation/language.h"
#include "persist/settings.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "screens/pause.h"
#include "screens/title.h"
#include "shell/buttons.h"

#include <SDL_mixer.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int gameMode = ModeSplash;
int quitRequested = 0;
SDL_Surface* screen = nullptr;
SDL_Joystick* joystick = nullptr;
TTF_Font* uiFont = nullptr;
Uint32 splashStartTicks = 0;
Uint32 frameStartTicks = 0;
const char* const gameVersion = "1.0";

bool wantsFullscreen(int argc, char** argv)
{
    for (int i = 0; i < argc; i++)
        if (argv[i] && std::strcmp(argv[i], "-fullscreen") == 0)
            return true;
    return false;
}

// With 29-ms frames, 20 ms of work waits 9 ms, exactly 29 ms still waits 1 ms, and 35 ms waits
// none.
Uint32 framePacingDelay(Uint32 elapsed)
{
    if (elapsed < (Uint32)frameMilliseconds)
        return frameMilliseconds - elapsed;
    if (elapsed == (Uint32)frameMilliseconds)
        return 1;
    // A late frame is not made up for later.
    return 0;
}

void runFrame()
{
    SDL_FillRect(screen, nullptr, 0);
    switch (gameMode) {
    case ModeSplash: runSplash(); break;
    case ModeTitle: runTitle(); break;
    case ModePause: runPause(); break;
    case ModePlay: runPlay(); break;
    default: break;
    }
    // The wait is measured from the previous frame's start. The start is taken again after the
    // wait, so the next frame's work is timed from that point.
    Uint32 delay = framePacingDelay(platformTicks() - frameStartTicks);
    if (delay > 0)
        platformDelay(delay);
    frameStartTicks = platformTicks();
    expDrawNotices(frameStartTicks);
    SDL_Flip(screen);
}

// A start-up that cannot go on says so in one line and ends with a status that does not
// read as success.
static int startupFailed(const char* what)
{
    std::fprintf(stderr, "vexmoor: %s: %s\n", what, SDL_GetError());
    SDL_Quit();
    return exitStartupFailed;
}

int startGame(int argc, char** argv)
{
    // A status of 0 or more from the platform ends the program at once, before SDL is touched.
    int early = platformStart(argc, argv);
    if (early >= 0)
        return early;

    buildLanguageList();
    Uint32 videoFlags = wantsFullscreen(argc, argv) ? SDL_FULLSCREEN : 0;

    // Language 0 is chosen before loadSettings runs, so it remains the language whenever the
    // settings pick no other.
    selectLanguage(0);
    platformBeforeVideo();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0)
        return startupFailed("cannot start SDL");
    SDL_WM_SetCaption("Vexmoor", "Vexmoor");
    screen = SDL_SetVideoMode(screenWidth, screenHeight, screenBytesPerPixel * 8, videoFlags);
    if (!screen)
        return startupFailed("cannot set the 320x240 16-bit video mode");
    if (!platformOpenPad(&joystick))
        return startupFailed("cannot open joystick 0");
    SDL_ShowCursor(SDL_DISABLE);
    Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 128);
    Mix_Volume(-1, volume);
    TTF_Init();
    uiFont = TTF_OpenFont("media/pixantiqua.ttf", 12);
    registerGameAchievements();
    loadSettings();
    loadStatistics();
    measureTicker();
    loadPictures();
    loadSounds();
    std::srand(platformSeed());
    frameStartTicks = platformTicks();
    splashStartTicks = platformTicks();
    return -1;
}

void shutDownGame()
{
    SDL_FillRect(screen, nullptr, 0);
    SDL_Flip(screen);
    platformClosePad();
    joystick = nullptr;
    expShutdownOverlay();
    freeSounds();
    freePictures();
    if (uiFont)
        TTF_CloseFont(uiFont);
    uiFont = nullptr;
    SDL_Quit();
    screen = nullptr;
    saveSettings();
}

int vexmoorMain(int argc, char** argv)
{
    int status = startGame(argc, argv);
    if (status >= 0)
        return status;
    // The loop ends when quitRequested is set or the platform stops it; either way, shutdown and
    // the hand-back follow.
    while (!quitRequested && platformKeepRunning()) {
        runFrame();
        platformFrameDone();
    }
    platformLoopEnded();
    shutDownGame();
    return platformHandBack();
}
