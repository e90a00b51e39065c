// The unlock notices: their timeline, the splitting of descriptions, the queue, and
// what lands on the screen.

#include "achievements/exp.h"
#include "shell/shell.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

// Drives the notice overlay with a clock the tests set by hand. expSetClock swaps in fakeClock,
// notices are queued with expQueueNotice, and expNoticeLayout tells where the badge, box and texts
// are at any time after a notice's start. expDrawNotices advances the queue in overlayQueue: it
// starts the front notice on the first frame that sees it and removes it once it is done.
// OverlayOnScreen adds a test screen whose drawn pixels are read back. Each fixture resets the
// library before and after a test.
Uint32 fakeNow = 0;
Uint32 fakeClock()
{
    // Returns whatever the test last stored in fakeNow, so time moves only when a test moves it.
    return fakeNow;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        expReset();
        fakeNow = 0;
        // From here on, the overlay reads time only through fakeClock.
        expSetClock(fakeClock);
    }
    void TearDown() override
    {
        expReset();
    }

    // Queues a notice and returns it as the overlay keeps it.
    Notice queued(const char* title, const char* description)
    {
        // Every notice uses id 1 and 10; the result is a copy of the last queue entry, taken
        // before any frame is drawn.
        expQueueNotice(1, 10, title, description);
        return overlayQueue.back();
    }
};

TEST_F(Overlay, TheTimelineOfANoticeWithTitleAndDescription)
{
    Notice n = queued("Title", "A short description");
    // With both a title and a description, the title shows from 300 to 2450 ms and the text from
    // 2450 to 4600 ms, 2150 ms each, and closing takes the last 200 ms.
    EXPECT_EQ(n.titleEnd, 2450u);
    EXPECT_EQ(n.textEnd, 4600u);
    EXPECT_EQ(n.closeEnd, 4800u);

    struct Case { uint32_t t; NoticePhase phase; int badgeX, badgeY; };
    // Sliding in raises the badge from 240 to 210 over 150 ms, as 240 minus t/5 with the fraction
    // dropped, so t 100 gives 220 and t 149 gives 211. Opening moves it left from 148 to 24 over
    // the next 150 ms, so t 225, halfway, gives 86. Closing lowers it from 210 over 200 ms, so t
    // 4700 gives 225.
    const Case cases[] = {
        {0, NoticeSlideIn, 148, 240},
        {100, NoticeSlideIn, 148, 220},
        {149, NoticeSlideIn, 148, 211},
        {150, NoticeOpen, 148, 210},
        {225, NoticeOpen, 86, 210},
        {299, NoticeOpen, 25, 210},
        {300, NoticeTitle, 24, 210},
        {2449, NoticeTitle, 24, 210},
        {2450, NoticeText, 24, 210},
        {4600, NoticeClose, 24, 210},
        {4700, NoticeClose, 24, 225},
        {4799, NoticeClose, 24, 239},
        {4800, NoticeDone, 0, 0},
    };
    for (const Case& c : cases) {
        NoticeLayout layout = expNoticeLayout(n, c.t);
        EXPECT_EQ(layout.phase, c.phase) << "t " << c.t;
        // A finished notice has no position to check.
        if (c.phase == NoticeDone)
            continue;
        EXPECT_EQ(layout.badgeX, c.badgeX) << "t " << c.t;
        EXPECT_EQ(layout.badgeY, c.badgeY) << "t " << c.t;
    }
}

TEST_F(Overlay, TheBoxOpensFromTheMiddleAndRestsAtItsFinalPlace)
{
    Notice n = queued("Title", "Text");
    struct Case { uint32_t t; int fillLeft, fillRight, capX; };
    // The fill starts 20 pixels wide, from 170 to 189, with the cap at 170. It widens both ways
    // while the cap follows behind its right edge, and from 300 ms it rests at 46 to 293 with the
    // cap just past it at 294.
    const Case cases[] = {
        {150, 170, 189, 170},
        {225, 108, 251, 232},
        {300, 46, 293, 294},
        {3000, 46, 293, 294},
    };
    for (const Case& c : cases) {
        NoticeLayout layout = expNoticeLayout(n, c.t);
        ASSERT_TRUE(layout.hasFill);
        EXPECT_EQ(layout.fill.x, c.fillLeft) << "t " << c.t;
        EXPECT_EQ(layout.fill.x + layout.fill.w - 1, c.fillRight) << "t " << c.t;
        EXPECT_EQ(layout.fill.h, 24);
        EXPECT_EQ(layout.capX, c.capX) << "t " << c.t;
    }
    EXPECT_FALSE(expNoticeLayout(n, 100).hasFill) << "the badge slides in alone";
}

TEST_F(Overlay, TextsShowInTheirPhasesAndFallWithTheBox)
{
    Notice n = queued("Title", "First part of a long description that needs two lines here");
    // The description is long enough to need a second line.
    ASSERT_FALSE(n.line2.empty());
    NoticeLayout title = expNoticeLayout(n, 300);
    ASSERT_EQ(title.textCount, 1);
    EXPECT_EQ(*title.texts[0], "Title");
    EXPECT_EQ(title.textY[0], 208);

    NoticeLayout text = expNoticeLayout(n, 2450);
    ASSERT_EQ(text.textCount, 2);
    EXPECT_EQ(*text.texts[0], n.line1);
    EXPECT_EQ(*text.texts[1], n.line2);
    // The second text line starts at x 50, 10 pixels below the first.
    EXPECT_EQ(text.textX[1], 50);
    EXPECT_EQ(text.textY[0], 208);
    EXPECT_EQ(text.textY[1], 218);

    NoticeLayout closing = expNoticeLayout(n, 4700);
    ASSERT_EQ(closing.textCount, 2);
    // While closing, the texts drop with the box: at 4700 ms the lines sit at 225 and 235 instead
    // of 208 and 218.
    EXPECT_EQ(closing.textY[0], 225);
    EXPECT_EQ(closing.textY[1], 235);

    Notice login = queued("Login... ace", "");
    // Without a description there is no text phase: the title ends at 2450 and closing ends 200 ms
    // later, at 2650.
    EXPECT_EQ(login.closeEnd, 2650u);
    NoticeLayout loginClosing = expNoticeLayout(login, 2550);
    EXPECT_EQ(loginClosing.phase, NoticeClose);
    ASSERT_EQ(loginClosing.textCount, 1);
    EXPECT_EQ(*loginClosing.texts[0], "Login... ace");
    // The title alone is still drawn while closing.
    EXPECT_EQ(loginClosing.textY[0], 225);
}

TEST_F(Overlay, DescriptionsSplitAtTheLastSpaceWithinFortyEightCharacters)
{
    std::string exactly48(48, 'a');
    exactly48[10] = ' ';
    std::string sixty(60, 'b');
    sixty[30] = ' ';
    std::string noSpace(60, 'c');
    noSpace[0] = ' ';
    noSpace[49] = ' ';
    std::string spaceAt48(70, 'd');
    spaceAt48[48] = ' ';
    spaceAt48[20] = ' ';

    struct Case { std::string text; size_t line1, line2; const char* why; };
    // The split falls at the last space among positions 1 to 48, and neither half keeps that
    // space, so 60 characters with a space at 30 give 30 and 29. Text of at most 48 characters
    // stays whole, and without a usable space the description is dropped.
    const Case cases[] = {
        {exactly48, 48, 0, "48 characters stay on one line"},
        {sixty, 30, 29, "the only space at 30"},
        {noSpace, 0, 0, "no space in 1..48: no description at all"},
        {spaceAt48, 48, 21, "the space at 48 is the first looked at"},
        {"", 0, 0, "empty"},
    };
    for (const Case& c : cases) {
        std::string line1, line2;
        expSplitDescription(c.text.c_str(), line1, line2);
        EXPECT_EQ(line1.size(), c.line1) << c.why;
        EXPECT_EQ(line2.size(), c.line2) << c.why;
        if (c.line1 && c.line2) {
            // Rejoining the halves with one space restores the original text.
            EXPECT_EQ(line1 + " " + line2, c.text) << c.why;
        }
    }

    Notice titleOnly = queued("Title", noSpace.c_str());
    // A description that cannot be split leaves no text phase, so the notice ends like a
    // title-only one, at 2650.
    EXPECT_EQ(titleOnly.textEnd, titleOnly.titleEnd);
    EXPECT_EQ(titleOnly.closeEnd, 2650u);
    Notice nothing = queued(nullptr, nullptr);
    // With neither a title nor a description, only sliding in, opening and closing remain: 300 +
    // 200 = 500 ms.
    EXPECT_EQ(nothing.closeEnd, 500u);
}

TEST_F(Overlay, NoticesRunOneAfterAnotherEachStartingAfterTheLastOnesEnd)
{
    fakeNow = 1000;
    for (int id = 1; id <= 3; id++)
        expQueueNotice(id, 10, "Title", "Text");
    // The first frame comes eight seconds later: the first notice starts only then.
    fakeNow = 9000;
    expDrawNotices(0);
    ASSERT_EQ(overlayQueue.size(), 3u);
    EXPECT_EQ(overlayQueue[0].startTicks, 9000u);

    std::vector<Uint32> starts = {9000};
    int previousFront = 1;
    // Frames come every 29 ms, and each change of front records the new notice's start; 1000
    // frames cover far more than three notices of 4800 ms.
    for (int frame = 0; frame < 1000 && !overlayQueue.empty(); frame++) {
        fakeNow += 29;
        expDrawNotices(0);
        if (!overlayQueue.empty() && overlayQueue.front().id != previousFront) {
            previousFront = overlayQueue.front().id;
            starts.push_back(overlayQueue.front().startTicks);
            EXPECT_EQ(overlayQueue.front().startTicks, fakeNow) << "starts in its done frame";
        }
    }
    EXPECT_TRUE(overlayQueue.empty());
    ASSERT_EQ(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); i++) {
        // 4800 ms rounded up to the next frame.
        EXPECT_GE(starts[i] - starts[i - 1], 4800u);
        EXPECT_LT(starts[i] - starts[i - 1], 4800u + 29u);
    }
}

TEST_F(Overlay, WithDrawingOffTheQueueDrainsOneNoticePerFrame)
{
    useTestScreen();
    expInitOverlay(screen);
    // With notices disabled, each frame removes the front notice without drawing it, here at 200
    // ms, long before its 4800 ms end.
    expSetNoticesEnabled(0);
    expDrawNotices(0); // an empty queue: nothing happens
    expQueueNotice(1, 10, "One", "Text");
    expQueueNotice(2, 10, "Two", "Text");
    fakeNow = 200;
    expDrawNotices(0);
    EXPECT_EQ(overlayQueue.size(), 1u);
    expDrawNotices(0);
    EXPECT_TRUE(overlayQueue.empty());
    // The screen stays black throughout, so nothing was drawn.
    for (int y = 0; y < screenHeight; y++)
        for (int x = 0; x < screenWidth; x++)
            ASSERT_EQ(screenPixel(x, y), 0u) << x << "," << y;
}

// The pictures as the screen shows them: badge, fill and cap land where the timeline
// says, magenta stays transparent, and the texts are drawn in yellow.
class OverlayOnScreen : public Overlay {
protected:
    void SetUp() override
    {
        Overlay::SetUp();
        useTestScreen();
        expInitOverlay(screen);
    }
    void drawAt(Uint32 t)
    {
        // The screen is cleared to black each time, so any non-black pixel comes from this frame.
        SDL_FillRect(screen, nullptr, 0);
        // t counts from the front notice's start, which the earlier expDrawNotices call fixed at
        // 0.
        fakeNow = overlayQueue.front().startTicks + t;
        expDrawNotices(0);
    }
    bool rowIsBlack(int y, int x0, int x1)
    {
        for (int x = x0; x <= x1; x++)
            if (screenPixel(x, y) != 0)
                return false;
        return true;
    }
};

TEST_F(OverlayOnScreen, TheBadgeRisesFromTheBottomEdge)
{
    expQueueNotice(3, 10, "Title", "Text");
    fakeNow = 0;
    expDrawNotices(0); // the first frame starts the notice
    drawAt(100);
    // At 100 ms the badge's top is at row 220, and nothing is drawn above it.
    for (int y = 0; y < 220; y++)
        ASSERT_TRUE(rowIsBlack(y, 0, screenWidth - 1)) << "row " << y;
    EXPECT_NE(screenPixel(148 + 12, 220 + 12), 0u) << "the badge's middle";
    EXPECT_EQ(screenPixel(148, 220), 0u) << "its magenta corner is transparent";
    // The badge covers columns 148 to 171, so row 230 is black on both sides of it.
    EXPECT_TRUE(rowIsBlack(230, 0, 147));
    EXPECT_TRUE(rowIsBlack(230, 172, screenWidth - 1));
}

TEST_F(OverlayOnScreen, TheFillRunsAheadOfTheCapWhileTheBoxOpens)
{
    expQueueNotice(3, 10, "Title", "Text");
    fakeNow = 0;
    expDrawNotices(0);
    drawAt(225);
    // At 225 ms the fill spans 108 to 251 and the cap starts at 232; rows 209 and 234 lie just
    // outside the 24-pixel-high box at 210 to 233.
    Uint32 box = screenColour(101, 143, 101);
    for (int x = 110; x < 232; x++)
        ASSERT_EQ(screenPixel(x, 222), box) << "x " << x;
    for (int x = 234; x <= 251; x++)
        ASSERT_EQ(screenPixel(x, 222), box) << "x " << x;
    EXPECT_NE(screenPixel(233, 222), box) << "the cap's outer column is darker";
    EXPECT_NE(screenPixel(233, 222), 0u) << "the cap is drawn";
    EXPECT_EQ(screenPixel(252, 222), 0u);
    EXPECT_EQ(screenPixel(85, 222), 0u);
    EXPECT_TRUE(rowIsBlack(209, 0, screenWidth - 1));
    EXPECT_TRUE(rowIsBlack(234, 0, screenWidth - 1));
}

TEST_F(OverlayOnScreen, TheTitleIsDrawnInYellowInsideTheBox)
{
    expQueueNotice(3, 10, "WWWWWWWW", "Text");
    fakeNow = 0;
    expDrawNotices(0);
    drawAt(1000);
    Uint32 box = screenColour(101, 143, 101);
    Uint32 yellow = screenColour(255, 255, 0);
    int yellowPixels = 0;
    // Counts yellow pixels over 14 rows from y 208, starting at the text's x of 50.
    for (int y = 208; y < 222; y++)
        for (int x = 50; x < 120; x++)
            yellowPixels += screenPixel(x, y) == yellow;
    EXPECT_GT(yellowPixels, 8) << "the notice font draws the title";
    // At 1000 ms the box is fully open, so x 290 lies inside it and x 296 lies past the cap at
    // 294.
    EXPECT_EQ(screenPixel(290, 212), box);
    EXPECT_EQ(screenPixel(294 + 2, 220), 0u) << "nothing right of the cap";
}

TEST_F(OverlayOnScreen, AfterShutdownNothingIsDrawn)
{
    expQueueNotice(3, 10, "Title", "Text");
    fakeNow = 0;
    expDrawNotices(0);
    // The overlay is shut down after the notice has started, and later frames must draw nothing.
    expShutdownOverlay();
    drawAt(1000);
    for (int y = 200; y < screenHeight; y++)
        ASSERT_TRUE(rowIsBlack(y, 0, screenWidth - 1));
}

} // namespace
