/*
 * Tests for the title, splash and pause screens and the statistics box. Each test sets the
 * screen-state globals and fakes the held buttons and clock through simSetHeld and simTicks. It
 * then runs one frame of the screen's function and checks the globals or screen pixels that frame
 * left. TitleFixture resets the title state before each test, and PauseFixture's frame advances
 * the clock by 29 ms after every runPause call.
 */
#include "assets/assets.h"
#include "game/game_achievements.h"
#include "persist/statistics.h"
#include "platform/sim.h"
#include "screens/pause.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Makes a w by h 16-bit 5-6-5 surface filled with one colour. Each test that sets one into a
// global frees it and nulls the global before it ends.
SDL_Surface* solidPicture(int w, int h, int red, int green, int blue)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (Uint8)red, (Uint8)green, (Uint8)blue));
    return s;
}

struct TitleFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        useTestScreen();
        gameMode = ModeTitle;
        quitRequested = 0;
        quitConfirmVisible = 0;
        summaryVisible = 0;
        summaryShownAt = 0;
        statsTop = 0;
        promptBlinkStart = 0;
        achievementsActive = 0;
    }
    void TearDown() override { simReset(); }
    // One title frame in which `button` is pressed (and let go again afterwards).
    void press(int button)
    {
        // The held mask has one bit per button index, cleared after the frame so that the next
        // press is seen as new.
        simSetHeld(1u << button);
        runTitle();
        simSetHeld(0);
    }
};

} // namespace

TEST_F(TitleFixture, TickerSequences)
{
    struct Case { int active; std::vector<int> expected; };
    const Case cases[] = {
        {0, {21, 22, 23, 24, 25, 20, 21, 22}},
        {1, {21, 22, 23, 24, 25, 21, 22, 23}},
    };
    for (const Case& c : cases) {
        achievementsActive = c.active;
        tickerFirstId = 21;
        tickerSecondId = 22;
        tickerFirstX = 320;
        measureTicker();
        std::vector<int> seen = {tickerFirstId};
        // Only changes of the first line are recorded; the 20000-frame cap ends the loop if the
        // sequence stalls.
        for (int frame = 0; frame < 20000 && seen.size() < c.expected.size(); frame++) {
            advanceTicker();
            if (tickerFirstId != seen.back())
                seen.push_back(tickerFirstId);
        }
        EXPECT_EQ(seen, c.expected) << "achievementsActive " << c.active;
    }
}

TEST_F(TitleFixture, FollowingLineStartsAtTheRightEdgeOrFiveBehind)
{
    tickerFirstId = 21;
    tickerSecondId = 22;
    tickerFirstX = -10;
    tickerFirstWidth = 5;  // has left the screen after this step
    tickerSecondX = 400;   // a long line still coming in
    tickerSecondWidth = 700;
    // After this step the first line's right edge is past the left edge, so the second line
    // becomes first, moved one pixel to 399. The new second line goes 5 pixels past its end: 399 +
    // 700 + 5 = 1104.
    advanceTicker();
    EXPECT_EQ(tickerFirstId, 22);
    EXPECT_EQ(tickerFirstX, 399);
    EXPECT_EQ(tickerFirstWidth, 700);
    EXPECT_EQ(tickerSecondX, 399 + 700 + 5);
}

TEST_F(TitleFixture, PromptBlinks)
{
    buttonBPicture = solidPicture(14, 14, 255, 0, 0);
    const uint32_t red = screenColour(255, 0, 0);
    struct Case { Uint32 ticks; bool shown; int blinkStartAfter; };
    // The prompt shows for 0 to 749 ms, is hidden from 750 to 1000, and at 1001 the blink restarts
    // from the current time.
    const Case cases[] = {
        {0, true, 0}, {749, true, 0}, {750, false, 0}, {1000, false, 0}, {1001, true, 1001},
    };
    for (const Case& c : cases) {
        promptBlinkStart = 0;
        simTicks = c.ticks;
        useTestScreen();
        runTitle();
        // Without the font the prompt's text is 0 wide, so the button sits at x 170.
        EXPECT_EQ(screenPixel(175, 210) == red, c.shown) << c.ticks;
        EXPECT_EQ(promptBlinkStart, c.blinkStartAfter) << c.ticks;
    }
    SDL_FreeSurface(buttonBPicture);
    buttonBPicture = nullptr;
}

TEST_F(TitleFixture, SummaryClosesWithBOnlyAfterTwoSeconds)
{
    summaryVisible = 1;
    summaryShownAt = 1000;
    // Exactly 2000 ms after showing, B does not close the summary; 1 ms later it does.
    simTicks = 3000;
    press(ButtonB);
    EXPECT_EQ(summaryVisible, 1);
    EXPECT_EQ(gameMode, ModeTitle); // and no game was started
    simTicks = 3001;
    press(ButtonB);
    EXPECT_EQ(summaryVisible, 0);
    EXPECT_EQ(gameMode, ModeTitle);

    summaryVisible = 1;
    simTicks = 1001;
    press(ButtonStart); // START closes it at once, without opening the quit box
    EXPECT_EQ(summaryVisible, 0);
    EXPECT_EQ(quitConfirmVisible, 0);
}

TEST_F(TitleFixture, QuitBoxOpensClosesAndQuits)
{
    // START opens and closes the quit box; B while it is open requests quitting without leaving
    // the title mode.
    press(ButtonStart);
    EXPECT_EQ(quitConfirmVisible, 1);
    press(ButtonStart);
    EXPECT_EQ(quitConfirmVisible, 0);
    press(ButtonStart);
    press(ButtonB);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(gameMode, ModeTitle);
}

TEST_F(TitleFixture, StatisticsListScrollsWithinItsRows)
{
    // Eight presses down stop at row 5 and four presses up stop at 0, so statsTop stays within 0
    // to 5.
    for (int i = 0; i < 8; i++)
        press(ButtonDown);
    EXPECT_EQ(statsTop, 5);
    for (int i = 0; i < 3; i++)
        press(ButtonUp);
    EXPECT_EQ(statsTop, 2);
    for (int i = 0; i < 4; i++)
        press(ButtonUp);
    EXPECT_EQ(statsTop, 0);
}

TEST_F(TitleFixture, ReleasesAndOtherButtonsDoNothing)
{
    simSetHeld(1u << ButtonStart);
    runTitle();
    EXPECT_EQ(quitConfirmVisible, 1);
    simSetHeld(0); // the release arrives as an event of its own
    runTitle();
    EXPECT_EQ(quitConfirmVisible, 1);
    // With the quit box open, A and L change neither the box nor the mode.
    press(ButtonA);
    press(ButtonL);
    EXPECT_EQ(quitConfirmVisible, 1);
    EXPECT_EQ(gameMode, ModeTitle);
}

TEST(Splash, EndsOnAFaceButtonOrAfterFiveSeconds)
{
    struct Case { unsigned buttons; Uint32 ticks; int mode; };
    // Only the A, B, X and Y buttons end the splash early. Otherwise it ends once more than 5000
    // ms have passed, so at 5000 it stays.
    const Case cases[] = {
        {1u << ButtonA, 10, ModeTitle}, {1u << ButtonB, 10, ModeTitle},
        {1u << ButtonX, 10, ModeTitle}, {1u << ButtonY, 10, ModeTitle},
        {1u << ButtonStart, 10, ModeSplash}, {1u << ButtonVolUp, 10, ModeSplash},
        {0, 5000, ModeSplash}, {0, 5001, ModeTitle},
    };
    for (const Case& c : cases) {
        simReset();
        useTestScreen();
        volume = 120;
        gameMode = ModeSplash;
        splashStartTicks = 0;
        simTicks = c.ticks;
        simSetHeld(c.buttons);
        runSplash();
        EXPECT_EQ(gameMode, c.mode) << c.buttons << " at " << c.ticks;
        EXPECT_EQ(volume, 120); // the splash leaves the volume alone
    }
    simReset();
}

namespace {
// pauseStartReleased starts at 0, so a START still held from pausing does not resume the game.
struct PauseFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        useTestScreen();
        gameMode = ModePause;
        pauseStartReleased = 0;
    }
    void TearDown() override { simReset(); }
    void frame(unsigned held)
    {
        simSetHeld(held);
        runPause();
        simTicks += 29;
    }
};
} // namespace

TEST_F(PauseFixture, StartMustBeLetGoBeforeItResumes)
{
    // START held across frames does not resume until a frame with it released sets
    // pauseStartReleased; the next press then returns to play and clears the flag.
    frame(1u << ButtonStart);
    frame(1u << ButtonStart);
    EXPECT_EQ(gameMode, ModePause);
    frame(0);
    EXPECT_EQ(gameMode, ModePause);
    EXPECT_EQ(pauseStartReleased, 1);
    frame(1u << ButtonStart);
    EXPECT_EQ(gameMode, ModePlay);
    EXPECT_EQ(pauseStartReleased, 0);
}

TEST_F(PauseFixture, SelectWinsOverStartAndRestartsTheBlink)
{
    // This frame sets pauseStartReleased, so START alone would resume. The expected title mode
    // therefore shows that SELECT takes priority.
    frame(0);
    simTicks = 4321;
    frame(1u << ButtonStart | 1u << ButtonSelect);
    EXPECT_EQ(gameMode, ModeTitle);
    EXPECT_EQ(promptBlinkStart, 4321);
    EXPECT_EQ(pauseStartReleased, 0);
}

TEST(StatsList, ValuesAreFormattedWithinTheirField)
{
    GameStats saved = lifetimeStats;
    lifetimeStats = GameStats();
    lifetimeStats.gamesWon = 12;
    lifetimeStats.killsWeapon5 = 2147483647;
    lifetimeStats.accuracyWeapon1 = 12.5;
    lifetimeStats.accuracyWeapon2 = 100.0;
    lifetimeStats.accuracyWeapon3 = 1e300;
    lifetimeStats.accuracyWeapon4 = std::nan("");
    struct Case { int row; const char* shown; };
    const Case cases[] = {
        {0, "12"}, {1, "0"}, {10, "214748364"}, {11, "12.50 %"}, {12, "100.00 %"},
        {13, "100000000"}, {14, "nan %"}, {15, "0.00 %"},
    };
    for (const Case& c : cases) {
        // With 10 bytes at most 9 characters fit. 2147483647 shows as its first nine digits, and
        // 1e300 as the first nine characters of its fixed form.
        char value[10];
        formatStatsValue(c.row, value, sizeof value);
        EXPECT_STREQ(value, c.shown) << "row " << c.row;
    }
    lifetimeStats = saved;
}

TEST(StatsList, ArrowsShowWhereMoreRowsAre)
{
    useTestScreen();
    arrowUpPicture = solidPicture(16, 8, 255, 0, 0);
    arrowDownPicture = solidPicture(16, 8, 0, 255, 0);
    const uint32_t up = screenColour(255, 0, 0), down = screenColour(0, 255, 0);
    struct Case { int top; bool upShown, downShown; };
    // The up arrow shows whenever statsTop is above 0; the down arrow shows until statsTop reaches
    // 5, the last scroll position.
    for (Case c : {Case{0, false, true}, Case{2, true, true}, Case{4, true, true},
                   Case{5, true, false}}) {
        useTestScreen();
        statsTop = c.top;
        drawStatsBox();
        EXPECT_EQ(screenPixel(160, 60) == up, c.upShown) << c.top;
        EXPECT_EQ(screenPixel(160, 200) == down, c.downShown) << c.top;
    }
    statsTop = 0;
    SDL_FreeSurface(arrowUpPicture);
    SDL_FreeSurface(arrowDownPicture);
    arrowUpPicture = arrowDownPicture = nullptr;
}
