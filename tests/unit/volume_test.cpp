/*
 * Tests the volume buttons. Each polled frame advances the simulated clock by 29 ticks. The
 * fixture starts every test at volume 120, with the last change far enough back that the bar is
 * hidden. The cases cover the steps and limits, both buttons at once, how long the bar stays
 * visible, and where it is drawn.
 */
#include "shell/buttons.h"

#include "platform/sim.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {
struct VolumeFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        volume = 120;
        volumeChangedAt = -1000;
    }
    void TearDown() override { simReset(); }
    void holdFor(unsigned buttons, int frames)
    {
        simSetHeld(buttons);
        for (int i = 0; i < frames; i++) {
            simTicks += 29;
            pollVolumeButtons();
        }
    }
};
} // namespace

TEST_F(VolumeFixture, StepsAndLimits)
{
    // Steps are 5 a frame: 24 frames take 120 to 240, and the volume stays between 5 and 245.
    holdFor(1u << ButtonVolUp, 24);
    EXPECT_EQ(volume, 240);
    holdFor(1u << ButtonVolUp, 1);
    EXPECT_EQ(volume, 245); // still acts at 240
    holdFor(1u << ButtonVolUp, 10);
    EXPECT_EQ(volume, 245);

    volume = 120;
    holdFor(1u << ButtonVolDown, 23);
    EXPECT_EQ(volume, 5);
    holdFor(1u << ButtonVolDown, 5);
    EXPECT_EQ(volume, 5);
}

TEST_F(VolumeFixture, BothTogetherShowTheBarButChangeNothing)
{
    holdFor(1u << ButtonVolUp | 1u << ButtonVolDown, 3);
    EXPECT_EQ(volume, 120);
    // Three polls, at ticks 29, 58 and 87, each stamp the change time, so the last one, 87, is
    // what remains.
    EXPECT_EQ(volumeChangedAt, 87);
}

TEST_F(VolumeFixture, BarShowsForASecondAfterTheLastChange)
{
    EXPECT_FALSE(volumeBarVisible()); // hidden at start
    holdFor(1u << ButtonVolUp, 1);
    simTicks = volumeChangedAt + 999;
    EXPECT_TRUE(volumeBarVisible());
    simTicks = volumeChangedAt + 1000;
    EXPECT_FALSE(volumeBarVisible());
}

TEST_F(VolumeFixture, BarGeometry)
{
    useTestScreen();
    const uint32_t green = screenColour(0, 255, 0);
    struct Case { int volume; int lastBarX; };
    // The bar is volume - 5 pixels wide from x 40: 125 fills 40 to 159, 245 fills 40 to 279, and 5
    // draws nothing.
    for (Case c : {Case{5, -1}, Case{125, 159}, Case{245, 279}}) {
        useTestScreen();
        volume = c.volume;
        drawVolumeBar();
        // Brackets at 36..38 and 281..283, ticks 8 wide at top and bottom.
        EXPECT_EQ(screenPixel(36, 196), green);
        EXPECT_EQ(screenPixel(43, 213), green);
        EXPECT_EQ(screenPixel(44, 196), 0u);
        EXPECT_EQ(screenPixel(283, 213), green);
        EXPECT_EQ(screenPixel(276, 196), green);
        EXPECT_EQ(screenPixel(275, 196), 0u);
        // The bar itself from x 40, 10 high at y 200.
        if (c.lastBarX >= 0) {
            EXPECT_EQ(screenPixel(40, 200), green);
            EXPECT_EQ(screenPixel(c.lastBarX, 209), green);
        }
        EXPECT_EQ(screenPixel(c.lastBarX + 1, 205), 0u) << c.volume;
        EXPECT_EQ(screenPixel(40, 210), 0u);
    }
}
