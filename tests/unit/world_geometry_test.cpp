// The ring the level lives on: distances, directions, probes, the landing rule, the
// placement on screen across the seam, and the notice queue.

#include "world_test_support.h"

using RingGeometry = WorldTest;

TEST_F(RingGeometry, DistanceAndDirectionAcrossTheSeam)
{
    struct Case { double a, b; int distance, direction; };
    const Case cases[] = {
        {1279, 0, 1, 1},        // one pixel to the right, across the seam
        {0, 1279, 1, 0},
        {0, 640, 640, 1},       // halfway round: a tie goes right
        {640, 0, 640, 1},
        {5, 5, 0, 1},           // the same place counts as right
        {10, 20, 10, 1},
        {20, 10, 10, 0},
        {100, 1200, 180, 0},    // shorter to the left, over the seam
        {0.0, 1280.0, 0, 0},    // 1280 is the same place as 0, yet reached going left
        {10.9, 20.0, 9, 1},     // the distance is truncated after the subtraction
        {1279.5, 0.25, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrappedDistanceX(c.a, c.b), c.distance) << c.a << " to " << c.b;
        EXPECT_EQ(directionTo(c.a, c.b), c.direction) << c.a << " to " << c.b;
    }
}

TEST_F(RingGeometry, VerticalDistanceTruncatesEachSideFirst)
{
    EXPECT_EQ(distanceY(10.9, 10.0), 0);
    EXPECT_EQ(distanceY(10.0, 8.9), 2);
    EXPECT_EQ(distanceY(8.9, 10.0), 2);
    EXPECT_EQ(distanceY(-0.5, 0.5), 0); // both truncate toward zero
}

TEST_F(RingGeometry, ProbesStayOnTheRing)
{
    struct Case { double x; int left, right; };
    const Case cases[] = {
        {3, 39, 0}, {7.9, 39, 0}, {8, 0, 0}, {24, 0, 1}, {1275, 39, 0},
        {1280.0, 39, 0}, {1271, 39, 39}, {640, 19, 20}, {0, 39, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probeLeftColumn(c.x), c.left) << c.x;
        EXPECT_EQ(probeRightColumn(c.x), c.right) << c.x;
    }
    EXPECT_EQ(probeRowBelow(223.0), 7);
    EXPECT_EQ(probeRowBelow(222.9), 6);
    EXPECT_EQ(probeRowBelow(-5.0), 0);
}

TEST_F(RingGeometry, OnlyValueOneInsideTheGridIsSolid)
{
    level.solidGrid[3][4] = 1;
    level.solidGrid[4][4] = 2;
    EXPECT_TRUE(cellSolid(3, 4));
    EXPECT_FALSE(cellSolid(4, 4));
    EXPECT_TRUE(cellSolid(0, 7));
    EXPECT_FALSE(cellSolid(0, 8));
    EXPECT_FALSE(cellSolid(0, -1));
    EXPECT_FALSE(cellSolid(40, 7));
    EXPECT_FALSE(cellSolid(-1, 7));
}

TEST_F(RingGeometry, LandingNeedsTheFeetToCrossASolidRowFromAbove)
{
    level.solidGrid[10][4] = 1; // a platform top at y 127 under x 320..351
    int32_t landRow = 3;
    // Still inside row 3: the row is recorded, nothing is landed on.
    EXPECT_EQ(landOrRecord(330.0, 120.0, landRow), -1);
    EXPECT_EQ(landRow, 3);
    // The feet enter row 4 from above: landed, and the memory is left alone.
    EXPECT_EQ(landOrRecord(330.0, 127.0, landRow), 4);
    EXPECT_EQ(landRow, 3);

    // A body that rose past the top has already recorded row 4 and falls through it.
    landRow = 4;
    EXPECT_EQ(landOrRecord(330.0, 130.0, landRow), -1);
    EXPECT_EQ(landRow, 4);

    // Either probe column will do: 8 px left of centre reaches column 10 from x 359.
    landRow = 3;
    EXPECT_EQ(landOrRecord(359.0, 127.0, landRow), 4);
    landRow = 3;
    EXPECT_EQ(landOrRecord(360.0, 127.0, landRow), -1);
}

TEST_F(RingGeometry, ABodyFallingAtFullSpeedLandsOnTheFirstSolidRowItCrosses)
{
    level.solidGrid[10][3] = 1;
    level.solidGrid[10][5] = 1;
    int32_t landRow = 0;
    double y = 40.0;
    int landed = -1;
    for (int tick = 0; tick < 40 && landed < 0; tick++) {
        y += 8.0;
        landed = landOrRecord(330.0, y, landRow);
    }
    EXPECT_EQ(landed, 3);
}

TEST_F(RingGeometry, SpritesAreShiftedAcrossTheSeam)
{
    struct Case { double player, x; int offset, near; };
    const Case cases[] = {
        {640, 700, 148, 208},
        {100, 1250, 148, 1250 - 100 + 148 - 1280}, // the body is just left of the seam
        {1200, 30, 148, 30 - 1200 + 148 + 1280},
        {319.9, 960.5, 136, 960 - 319 + 136 - 1280},
        {320.0, 961, 148, 961 - 320 + 148},         // the player is not below 320
        {960.0, 10, 148, 10 - 960 + 148},           // nor above 960
    };
    for (const Case& c : cases) {
        playerX = c.player;
        EXPECT_EQ(screenXNear(c.x, c.offset), c.near) << c.player << " " << c.x;
    }

    struct ParticleCase { double player, x; int sx; };
    const ParticleCase particles[] = {
        {640, 650.7, 166},
        {640.5, 640.0, 156},            // trunc(-0.5) is 0
        {190, 1100, 1100 - 190 + 156 - 1280},
        {250, 1100, 1100 - 250 + 156},  // outside the particles' narrower seam band
        {1090, 150, 150 - 1090 + 156 + 1280},
        {1090, 250, 250 - 1090 + 156},
    };
    for (const ParticleCase& c : particles) {
        playerX = c.player;
        EXPECT_EQ(screenXParticle(c.x), c.sx) << c.player << " " << c.x;
    }
}

TEST_F(RingGeometry, PlayerOnGroundNeedsFeetExactlyOnASolidTop)
{
    playerX = 640;
    playerY = 223.0;
    EXPECT_EQ(playerOnGround(), 1);
    playerY = 222.0;
    EXPECT_EQ(playerOnGround(), 0);
    playerY = 191.0; // a row top, but nothing there
    EXPECT_EQ(playerOnGround(), 0);
    level.solidGrid[20][6] = 1;
    EXPECT_EQ(playerOnGround(), 1);
}

TEST_F(RingGeometry, ANoticeQueuedBehindAnotherKeepsTheFrontClock)
{
    simTicks = 500;
    queueNotice(36);
    simTicks = 900;
    queueNotice(32);
    EXPECT_EQ(noticeShownAt, 500u);
    EXPECT_EQ(noticeQueue, (std::vector<int32_t>{36, 32}));
}
