/*
 * Drives the player's per-frame stages one at a time, or whole frames through runPlay, on a bare
 * level whose only solid cells are the ground row 7 and any platform a test adds. PlayFixture puts
 * a standing player at x 100 on that ground, with per-game variables at start values and empty
 * world lists. step() runs control, jump and attack start, movement and animation with the given
 * buttons held. The tests cover speed, jumps and landings, the 1280-pixel ring, the START latch,
 * game end timing and the statistics folded in when the title returns. GameEndFixture works in a
 * temporary directory.
 */
#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/sim.h"
#include "screens/stats_box.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "test_support.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A mask for simSetHeld: each button is one bit, and masks are ORed together to hold several.
unsigned int bit(int button) { return 1u << button; }

// A bare level: the ground and whatever platform cells a test adds.
void groundOnlyLevel()
{
    // Zeroes the whole level, then makes row 7 solid in every column; the landing heights here,
    // 223 on row 7 and 191 on a row 6 platform, sit one pixel above tops 32 pixels apart.
    std::memset(&level, 0, sizeof level);
    for (int col = 0; col < levelColumns; col++)
        level.solidGrid[col][7] = 1;
}

struct PlayFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        useTestScreen();
        groundOnlyLevel();
        gameMode = ModePlay;
        playerX = 100.0;
        playerY = 223.0;
        playerVX = 0.0;
        playerVY = 0.0;
        playerState = PlayerStanding;
        playerFacing = 1;
        playerHealth = 100;
        animPhase = 0.0;
        actionTimer = 0.0;
        fallRow = 6;
        attackHeld = 0;
        startReleased = 0;
        playerWeapon = 1;
        pendingWeapon = 0;
        weaponAmmo = 0;
        weaponAmmoFull = 1;
        endState = 0;
        endStateSince = 0;
        jumpedThisGame = 0;
        usedOtherWeaponThisGame = 0;
        powerActive = 0;
        captiveSpawned = 0;
        captiveReached = 0;
        clearWorldLists();
        noticeQueue.clear();
        gameStats = GameStats{};
        lifetimeStats = GameStats{};
        summaryVisible = 0;
    }
    void TearDown() override
    {
        clearWorldLists();
        noticeQueue.clear();
        simReset();
    }

    // The player's part of a play frame: control, jump and attack start, moves, animation.
    void step(unsigned int buttons = 0)
    {
        simSetHeld(buttons);
        // Control sets playerVX and facing first, the jump and attack check then sees this frame's
        // buttons, and playMove applies the new velocities before the animation advances.
        playHorizontalControl();
        playJumpAndAttackStart();
        playMove();
        playAnimationStep();
    }
};

} // namespace

// Per frame, a held direction adds 0.2 toward it, up to 4, and release takes 0.2 off toward zero:
// down-left from -3.9 gives -4.0, and release from 1.0 gives 0.8. Only Standing and Walking follow
// the speed, turning to walking when a direction is held and back to standing when the speed
// reaches 0. Facing follows the held direction in every state.
TEST_F(PlayFixture, HorizontalControlTable)
{
    struct Case {
        const char* what;
        unsigned int buttons;
        double vx;
        int state, facing;
        double wantVX;
        int wantState, wantFacing;
    };
    const Case cases[] = {
        {"right accelerates and walks", bit(ButtonRight), 0.0, PlayerStanding, 0, 0.2, PlayerWalking, 1},
        {"down-right counts as right", bit(ButtonDownRight), 1.0, PlayerWalking, 0, 1.2, PlayerWalking, 1},
        {"up-right counts as right", bit(ButtonUpRight), -1.0, PlayerStanding, 0, -0.8, PlayerWalking, 1},
        {"left accelerates the other way", bit(ButtonLeft), 0.0, PlayerStanding, 1, -0.2, PlayerWalking, 0},
        {"up-left counts as left", bit(ButtonUpLeft), 0.0, PlayerWalking, 1, -0.2, PlayerWalking, 0},
        {"down-left counts as left", bit(ButtonDownLeft), -3.9, PlayerWalking, 1, -4.0, PlayerWalking, 0},
        {"both held: right wins", bit(ButtonLeft) | bit(ButtonRight), 0.0, PlayerStanding, 0, 0.2, PlayerWalking, 1},
        {"top speed is 4", bit(ButtonRight), 3.9, PlayerWalking, 1, 4.0, PlayerWalking, 1},
        {"a blast above 4 is cut back when held", bit(ButtonRight), 6.0, PlayerWalking, 1, 4.0, PlayerWalking, 1},
        {"a blast above 4 decays when released", 0, 6.0, PlayerWalking, 1, 5.8, PlayerWalking, 1},
        {"friction leaves a walker walking", 0, 1.0, PlayerWalking, 1, 0.8, PlayerWalking, 1},
        {"dead band: 0.1 - 0.2 + 0.2 becomes 0", 0, 0.1, PlayerWalking, 1, 0.0, PlayerStanding, 1},
        {"dead band from the left", 0, -0.1, PlayerWalking, 0, 0.0, PlayerStanding, 0},
        {"a pushed stander stays standing", 0, 3.0, PlayerStanding, 1, 2.8, PlayerStanding, 1},
        {"jumping keeps its state", bit(ButtonRight), 0.0, PlayerJumping, 0, 0.2, PlayerJumping, 1},
        {"attacking keeps its state", bit(ButtonLeft), 0.0, PlayerAttacking, 1, -0.2, PlayerAttacking, 0},
        {"the dying still steer", bit(ButtonLeft), 0.0, PlayerDying, 1, -0.2, PlayerDying, 0},
        {"the gone still steer", bit(ButtonRight), 0.0, PlayerGone, 0, 0.2, PlayerGone, 1},
        {"up, down and A do nothing", bit(ButtonUp) | bit(ButtonDown) | bit(ButtonA), 2.0,
         PlayerWalking, 0, 1.8, PlayerWalking, 0},
    };
    for (const Case& c : cases) {
        playerVX = c.vx;
        playerState = c.state;
        playerFacing = c.facing;
        simSetHeld(c.buttons);
        playHorizontalControl();
        EXPECT_NEAR(playerVX, c.wantVX, 1e-12) << c.what;
        EXPECT_EQ(playerState, c.wantState) << c.what;
        EXPECT_EQ(playerFacing, c.wantFacing) << c.what;
    }
}

// Twenty frames of 0.2 reach 4.0 exactly and nineteen do not. Releasing then takes 19 or 20 frames
// because the dead band can zero a small remainder a frame early; the 100-frame cap keeps a speed
// that never settles from hanging the loop.
TEST_F(PlayFixture, TopSpeedAfterTwentyFramesAndStopWithinTwenty)
{
    for (int frame = 1; frame <= 20; frame++) {
        step(bit(ButtonRight));
        if (frame == 19) {
            EXPECT_LT(playerVX, 4.0);
        }
    }
    EXPECT_EQ(playerVX, 4.0);
    int frames = 0;
    while (playerVX != 0.0 && frames < 100) {
        step();
        frames++;
    }
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 20);
    EXPECT_EQ(playerState, PlayerStanding);
}

// X from the ground sets an upward speed of -8 (as the next tests check), which gravity slows. The
// peak is 44 pixels up, at y 179, on frame 10 or 11, and the 40-frame cap ends the loop if the
// player never lands.
TEST_F(PlayFixture, JumpRisesFortyFourPixelsInTenFrames)
{
    step(bit(ButtonX));
    EXPECT_EQ(playerState, PlayerJumping);
    EXPECT_EQ(jumpedThisGame, 1);
    double highest = playerY;
    int highestFrame = 1;
    for (int frame = 2; frame <= 40 && playerState == PlayerJumping; frame++) {
        step();
        if (playerY < highest) {
            highest = playerY;
            highestFrame = frame;
        }
    }
    EXPECT_NEAR(highest, 223.0 - 44.0, 1e-9);
    EXPECT_GE(highestFrame, 10);
    EXPECT_LE(highestFrame, 11); // the 11th frame moves by less than a millionth
    EXPECT_EQ(playerY, 223.0);
    EXPECT_EQ(playerVY, 0.0);
    EXPECT_EQ(playerState, PlayerStanding);
}

TEST_F(PlayFixture, AJumpReachesOneRowUpNeverTwo)
{
    struct Case { int platformRow; double landsAt; };
    // A 44-pixel rise clears the top of row 6, 32 pixels up, so the player lands there at 191. Row
    // 5 is 64 up and row 4 higher still, so those jumps come back down to 223. Columns 2 to 4 lie
    // under x 100.
    const Case cases[] = {{6, 191.0}, {5, 223.0}, {4, 223.0}};
    for (const Case& c : cases) {
        groundOnlyLevel();
        for (int col = 2; col <= 4; col++)
            level.solidGrid[col][c.platformRow] = 1;
        playerX = 100.0;
        playerY = 223.0;
        playerVY = 0.0;
        playerState = PlayerStanding;
        step(bit(ButtonX));
        for (int frame = 0; frame < 60 && playerState == PlayerJumping; frame++)
            step();
        EXPECT_EQ(playerY, c.landsAt) << "platform in row " << c.platformRow;
        EXPECT_EQ(playerState, PlayerStanding) << "platform in row " << c.platformRow;
        // Standing there, he lands again every frame.
        for (int frame = 0; frame < 5; frame++)
            step();
        EXPECT_EQ(playerY, c.landsAt) << "platform in row " << c.platformRow;
    }
}

// A jump starts only with the feet exactly on a solid row top and in Standing or Walking; y 200 is
// inside a row and 191 is a row top over an empty row 6. attackHeld is set in every case to show
// that the B latch does not block a jump.
TEST_F(PlayFixture, JumpNeedsGroundAStandingStateAndNoLatch)
{
    struct Case { const char* what; double y; int state; bool jumps; };
    const Case cases[] = {
        {"standing on the ground", 223.0, PlayerStanding, true},
        {"walking on the ground", 223.0, PlayerWalking, true},
        {"between rows", 200.0, PlayerStanding, false},
        {"on a row boundary over nothing", 191.0, PlayerStanding, false},
        {"already jumping", 223.0, PlayerJumping, false},
        {"attacking", 223.0, PlayerAttacking, false},
        {"dying", 223.0, PlayerDying, false},
    };
    for (const Case& c : cases) {
        playerY = c.y;
        playerVY = 0.0;
        playerState = c.state;
        attackHeld = 1;
        simSetHeld(bit(ButtonX));
        playJumpAndAttackStart();
        EXPECT_EQ(playerVY == -8.0, c.jumps) << c.what;
    }

    // Holding X jumps again the frame after landing.
    playerY = 223.0;
    playerVY = 0.0;
    playerState = PlayerStanding;
    // X has no latch: held for 60 frames, it starts a jump again once the player lands, so at
    // least two entries into Jumping are counted.
    int jumps = 0;
    for (int frame = 0; frame < 60; frame++) {
        int before = playerState;
        step(bit(ButtonX));
        jumps += before != PlayerJumping && playerState == PlayerJumping;
    }
    EXPECT_GE(jumps, 2);
}

// The world is a ring 1280 pixels round: a result above 1280 loses 1280 and one below 0 gains it,
// so 1279 + 2 gives 1 and 0.5 - 1 gives 1279.5, while exactly 1280 is kept.
TEST_F(PlayFixture, WrapAroundTheRing)
{
    struct Case { double x, vx, want; };
    const Case cases[] = {
        {1279.0, 2.0, 1.0}, {0.5, -1.0, 1279.5}, {1278.0, 2.0, 1280.0}, {1280.0, 0.5, 0.5},
        {0.0, 0.0, 0.0}, {0.0, -0.5, 1279.5}, {640.0, 3.0, 643.0},
    };
    for (const Case& c : cases) {
        playerX = c.x;
        playerVX = c.vx;
        playerY = 223.0;
        playerVY = 0.0;
        playMove();
        EXPECT_DOUBLE_EQ(playerX, c.want) << c.x << " + " << c.vx;
    }
}

TEST_F(PlayFixture, ProbeColumnsAcrossTheSeam)
{
    // A single solid cell in row 6: does the falling player land on it?
    struct Case { double x; int column; bool lands; };
    // The feet cover two columns and reach across the seam both ways: at x 3, and at 1275 or 1280,
    // they rest on column 39 or 0, and at x 100 on 2 or 3. A hit lands at 191; a miss falls on to
    // the ground at 223.
    const Case cases[] = {
        {3.0, 39, true}, {3.0, 0, true}, {3.0, 1, false}, {3.0, 38, false},
        {1275.0, 39, true}, {1275.0, 0, true}, {1275.0, 38, false},
        {1280.0, 39, true}, {1280.0, 0, true}, {1280.0, 1, false},
        {100.0, 2, true}, {100.0, 3, true}, {100.0, 4, false},
    };
    for (const Case& c : cases) {
        groundOnlyLevel();
        level.solidGrid[c.column][6] = 1;
        playerX = c.x;
        playerVX = 0.0;
        playerY = 150.0;
        playerVY = 0.0;
        playerState = PlayerJumping;
        for (int frame = 0; frame < 30 && playerState == PlayerJumping; frame++)
            step();
        EXPECT_EQ(playerY, c.lands ? 191.0 : 223.0) << "x " << c.x << " column " << c.column;
    }
}

TEST_F(PlayFixture, LandsOnlyOnARowEnteredFromAbove)
{
    for (int col = 2; col <= 4; col++)
        level.solidGrid[col][6] = 1;
    struct Case { const char* what; double y, vy; int fallRow; double lands; };
    // fallRow is set per case to the row of the feet: 5 above the platform top at 192, 6 once
    // inside its row. Only the first two cases land on the platform; a fall of 8 per frame from
    // 170 still stops at 191, while a hop from inside the row falls through to the ground.
    const Case cases[] = {
        {"falling from above the platform", 185.0, 0.0, 5, 191.0},
        {"falling fast from above never skips it", 170.0, 8.0, 5, 191.0},
        {"feet already below its top", 200.0, 0.0, 6, 223.0},
        {"hopping up inside its row", 215.0, -4.0, 6, 223.0},
    };
    for (const Case& c : cases) {
        playerX = 100.0;
        playerVX = 0.0;
        playerY = c.y;
        playerVY = c.vy;
        fallRow = c.fallRow;
        playerState = PlayerJumping;
        for (int frame = 0; frame < 40 && playerState == PlayerJumping; frame++)
            step();
        EXPECT_EQ(playerY, c.lands) << c.what;
    }
}

TEST_F(PlayFixture, LandingStateFollowsTheSpeed)
{
    struct Case { double vx; int state; int want; };
    const Case cases[] = {
        {0.0, PlayerJumping, PlayerStanding},
        {2.0, PlayerJumping, PlayerWalking},
        {2.0, PlayerStanding, PlayerStanding}, // walked off a ledge: state kept
        {0.0, PlayerAttacking, PlayerAttacking},
    };
    // From y 220, a fall of 4 would pass 223, so each case lands this frame. Jumping becomes
    // Standing or Walking by whether playerVX is zero, and any other state is kept.
    for (const Case& c : cases) {
        playerX = 100.0;
        playerY = 220.0;
        playerVY = 4.0;
        fallRow = 6;
        playerVX = c.vx;
        playerState = c.state;
        playMove();
        EXPECT_EQ(playerY, 223.0);
        EXPECT_EQ(playerState, c.want) << c.vx << " " << c.state;
    }
}

TEST_F(PlayFixture, BInTheAirStartsAnAttackThatOutlastsTheLanding)
{
    playerWeapon = 3; // the shotgun's attack lasts long enough to touch down in it
    weaponAmmo = 5;
    playerY = 200.0;
    playerVY = 2.0;
    fallRow = 6;
    playerState = PlayerJumping;
    // B in the air starts the attack, sets the B latch and clears punchLanded; holding B keeps the
    // latch set while the player falls for at most 10 more frames to the ground.
    step(bit(ButtonB));
    EXPECT_EQ(playerState, PlayerAttacking);
    EXPECT_EQ(attackHeld, 1);
    EXPECT_EQ(punchLanded, 0);
    for (int frame = 0; frame < 10 && playerY != 223.0; frame++)
        step(bit(ButtonB));
    EXPECT_EQ(playerY, 223.0);
    EXPECT_EQ(playerState, PlayerAttacking);
}

TEST_F(PlayFixture, AttackStartNeedsBReleasedAndAFreeState)
{
    struct Case { int state; int held; bool starts; };
    const Case cases[] = {
        {PlayerStanding, 0, true}, {PlayerWalking, 0, true}, {PlayerJumping, 0, true},
        {PlayerStanding, 1, false}, {PlayerAttacking, 0, false}, {PlayerDying, 0, false},
        {PlayerGone, 0, false},
    };
    for (const Case& c : cases) {
        playerState = c.state;
        attackHeld = c.held;
        // actionTimer and punchLanded are set to values an attack start overwrites, so a start
        // shows as timer -1 and punchLanded 0. Only Standing, Walking and Jumping, with the latch
        // clear, start one.
        actionTimer = 3.0;
        punchLanded = 1;
        simSetHeld(bit(ButtonB));
        playJumpAndAttackStart();
        EXPECT_EQ(playerState == PlayerAttacking && actionTimer == -1.0 && punchLanded == 0, c.starts)
            << "state " << c.state << " held " << c.held;
    }
    // Releasing B clears the latch, which is what lets the next press start an attack.
    attackHeld = 1;
    simSetHeld(0);
    playJumpAndAttackStart();
    EXPECT_EQ(attackHeld, 0);
}

TEST_F(PlayFixture, AnimationAndDying)
{
    struct Case { int state; double phase; double want; };
    // Per step, standing adds 0.1 to the phase, walking 0.2 and dying 0.3, and passing the end of
    // the state's cycle returns it to 0, as 3.95 + 0.1 does. Jumping resets the phase to 0, and
    // Gone leaves it alone.
    const Case cases[] = {
        {PlayerStanding, 1.0, 1.1}, {PlayerStanding, 3.95, 0.0},
        {PlayerWalking, 1.0, 1.2}, {PlayerWalking, 3.85, 0.0},
        {PlayerJumping, 2.5, 0.0}, {PlayerDying, 1.0, 1.3}, {PlayerDying, 1.8, 0.0},
        {PlayerGone, 2.5, 2.5},
    };
    for (const Case& c : cases) {
        playerState = c.state;
        animPhase = c.phase;
        actionTimer = 0.0;
        playAnimationStep();
        EXPECT_NEAR(animPhase, c.want, 1e-12) << "state " << c.state << " phase " << c.phase;
    }

    playerState = PlayerDying;
    actionTimer = 0.0;
    // Dying lasts a fixed number of animation steps counted from actionTimer 0: the player is
    // still dying after 49 and gone by 51.
    for (int frame = 1; frame <= 51; frame++) {
        playAnimationStep();
        if (frame == 49) {
            EXPECT_EQ(playerState, PlayerDying);
        }
    }
    EXPECT_EQ(playerState, PlayerGone);
}

TEST_F(PlayFixture, StartPausesOnlyAfterARelease)
{
    // Held since before the game: no pause, however long.
    for (int frame = 0; frame < 3; frame++) {
        // START has been held since before play began, so startReleased stays 0 and no pause
        // comes, while the player still accelerates right.
        simSetHeld(bit(ButtonStart) | bit(ButtonRight));
        runPlay();
        EXPECT_EQ(gameMode, ModePlay);
    }
    EXPECT_GT(playerVX, 0.0);
    simSetHeld(bit(ButtonRight));
    runPlay();
    EXPECT_EQ(startReleased, 1);
    double x = playerX, vx = playerVX;
    simSetHeld(bit(ButtonStart) | bit(ButtonRight));
    runPlay();
    EXPECT_EQ(gameMode, ModePause);
    EXPECT_EQ(startReleased, 0);
    EXPECT_EQ(playerX, x); // nothing moves in the pausing frame
    EXPECT_EQ(playerVX, vx);

    // Back from the pause with START still held: no second pause.
    gameMode = ModePlay;
    // The pausing frame cleared startReleased, which is why this frame plays on.
    runPlay();
    EXPECT_EQ(gameMode, ModePlay);
}

TEST_F(PlayFixture, LossThrowsThePlayerUpAndWinComesFirst)
{
    simTicks = 7000;
    playerHealth = 0;
    // With health 0, the loss is recorded at simTicks 7000: endState 2, the player thrown up at
    // -10 and dying, fallRow 7 and notice 30 queued.
    playGameEnd();
    EXPECT_EQ(endState, 2);
    EXPECT_EQ(endStateSince, 7000u);
    EXPECT_EQ(playerState, PlayerDying);
    EXPECT_EQ(playerVY, -10.0);
    EXPECT_EQ(actionTimer, 0.0);
    EXPECT_EQ(fallRow, 7);
    EXPECT_EQ(noticeQueue, std::vector<int32_t>{30});

    // The top of the throw starts an ordinary descent, which resets the landing row: the
    // body comes down on the ground again.
    for (int frame = 0; frame < 40; frame++)
        step();
    EXPECT_EQ(playerY, 223.0);
    EXPECT_EQ(playerState, PlayerDying);

    struct Case { const char* what; int kind; int health; int endBefore; int want; };
    const Case cases[] = {
        {"only the captive left: won", Captive, 100, 0, 1},
        {"only a brawler left: nothing", Brawler, 100, 0, 0},
        {"won and dead in one frame: won", Captive, 0, 0, 1},
        {"dead after the win: still won", Brawler, 0, 1, 1},
    };
    // A win is an enemy list holding only the captive, and it is checked before death. With health
    // 0 in the same frame, or after a win already recorded, endState is 1 and the player is not
    // put into Dying.
    for (const Case& c : cases) {
        enemies.clear();
        Enemy e;
        e.kind = c.kind;
        enemies.push_back(e);
        endState = c.endBefore;
        playerHealth = c.health;
        playerState = PlayerStanding;
        noticeQueue.clear();
        playGameEnd();
        EXPECT_EQ(endState, c.want) << c.what;
        EXPECT_NE(playerState, PlayerDying) << c.what;
    }
}

namespace {

struct GameEndFixture : PlayFixture {
    // The statistics file that playGameEnd saves goes into this scratch directory, entered through
    // InDirectory, which is deleted before the base teardown runs.
    TempDir dir;
    InDirectory* in = nullptr;
    void SetUp() override
    {
        PlayFixture::SetUp();
        in = new InDirectory(dir.path);
    }
    void TearDown() override
    {
        delete in;
        PlayFixture::TearDown();
    }
};

} // namespace

TEST_F(GameEndFixture, TitleReturnsAfter5001MillisecondsNeverAt5000)
{
    // The title comes back only when more than 5000 ms have passed since endStateSince: 6000 -
    // 1000 is not enough and 6001 - 1000 is, for a win and a loss alike. Each ending is folded
    // into the lifetime totals once, and the saved file is 164 bytes.
    for (int end : {1, 2}) {
        endState = end;
        endStateSince = 1000;
        gameMode = ModePlay;
        summaryVisible = 0;
        Enemy captive;
        captive.kind = Captive;
        enemies.assign(1, captive);
        simTicks = 6000;
        playGameEnd();
        EXPECT_EQ(gameMode, ModePlay) << end;
        EXPECT_EQ(summaryVisible, 0) << end;
        simTicks = 6001;
        playGameEnd();
        EXPECT_EQ(gameMode, ModeTitle) << end;
        EXPECT_EQ(summaryVisible, 1) << end;
        EXPECT_EQ(summaryShownAt, 6001) << end;
    }
    EXPECT_EQ(lifetimeStats.gamesWon, 1);
    EXPECT_EQ(lifetimeStats.gamesLost, 1);
    FILE* saved = std::fopen(statisticsPath().c_str(), "rb");
    ASSERT_NE(saved, nullptr);
    std::fseek(saved, 0, SEEK_END);
    EXPECT_EQ(std::ftell(saved), 164);
    std::fclose(saved);
}

TEST_F(GameEndFixture, WinFlagsAndTheFold)
{
    struct Case {
        const char* what;
        int health, captiveHealth, jumped, usedOther;
        int fullHealth, captiveFull, noJump, firstWeaponOnly;
    };
    // A win sets gamesWon and clears gamesLost in the game's stats. It marks full health at 100,
    // captive full health at 200, no jump, and first weapon only when no other weapon was used.
    // Each win adds the game's kills to the lifetime totals, and 3 hits to 1 miss give an accuracy
    // of 75.
    const Case cases[] = {
        {"a perfect fists-only win", 100, 200, 0, 0, 1, 1, 1, 1},
        {"hurt, jumped, used a gun", 99, 199, 1, 1, 0, 0, 0, 0},
        {"never jumped, used a gun", 40, 200, 0, 1, 0, 1, 1, 0},
    };
    int games = 0;
    for (const Case& c : cases) {
        gameStats = GameStats{};
        gameStats.gamesLost = 1; // a win overwrites it
        gameStats.killsWeapon1 = 7;
        gameStats.hitsWeapon1 = 3.0;
        gameStats.missesWeapon1 = 1.0;
        playerHealth = c.health;
        jumpedThisGame = c.jumped;
        usedOtherWeaponThisGame = c.usedOther;
        Enemy captive;
        captive.kind = Captive;
        captive.health = c.captiveHealth;
        enemies.assign(1, captive);
        gameMode = ModePlay;
        endState = 1;
        endStateSince = 0;
        simTicks = 5001;
        playGameEnd();
        games++;
        ASSERT_EQ(gameMode, ModeTitle) << c.what;
        EXPECT_EQ(gameStats.gamesWon, 1) << c.what;
        EXPECT_EQ(gameStats.gamesLost, 0) << c.what;
        EXPECT_EQ(gameStats.fullHealthWins, c.fullHealth) << c.what;
        EXPECT_EQ(gameStats.captiveFullHealthWins, c.captiveFull) << c.what;
        EXPECT_EQ(gameStats.noJumpWins, c.noJump) << c.what;
        EXPECT_EQ(gameStats.firstWeaponOnlyWins, c.firstWeaponOnly) << c.what;
        EXPECT_EQ(gameStats.killsWeapon1, 7) << c.what;
        EXPECT_EQ(lifetimeStats.gamesWon, games);
        EXPECT_EQ(lifetimeStats.killsWeapon1, 7 * games);
        EXPECT_EQ(lifetimeStats.accuracyWeapon1, 75.0);
    }
    EXPECT_EQ(lifetimeStats.gamesLost, 0);
    EXPECT_EQ(lifetimeStats.noJumpWins, 2);
}

TEST_F(GameEndFixture, ALostGameCountsOnlyAsLost)
{
    lifetimeStats.killsWeapon2 = 10;
    gameStats.killsWeapon2 = 5;
    gameStats.hitsWeapon2 = 9.0;
    gameStats.gamesWon = 1;
    endState = 2;
    endStateSince = 100;
    simTicks = 5101;
    playGameEnd();
    ASSERT_EQ(gameMode, ModeTitle);
    // After a loss, only field 3 of the game's stats is 1 and everything else is 0. The lifetime
    // totals gain one loss but none of the game's kills, hits or its gamesWon.
    for (int i = 0; i < 26; i++) {
        if (statsFields[i].isDouble)
            EXPECT_EQ(statsDouble(gameStats, i), 0.0) << statsFields[i].name;
        else
            EXPECT_EQ(statsInt(gameStats, i), i == 3 ? 1 : 0) << statsFields[i].name;
    }
    EXPECT_EQ(lifetimeStats.gamesLost, 1);
    EXPECT_EQ(lifetimeStats.gamesWon, 0);
    EXPECT_EQ(lifetimeStats.killsWeapon2, 10);
    EXPECT_EQ(lifetimeStats.hitsWeapon2, 0.0);
}

TEST_F(PlayFixture, MoonDrift)
{
    struct Case { float from, to; };
    // The moon moves 0.02 per frame, summed in double and stored as float; once it reaches 320, as
    // 319.99 + 0.02 does, it starts again at -32.
    const Case cases[] = {
        {100.0f, (float)(100.0 + 0.02)}, {-32.0f, (float)(-32.0 + 0.02)},
        {320.0f, -32.0f}, {319.99f, -32.0f},
    };
    for (const Case& c : cases) {
        level.moonX = c.from;
        playMoonDrift();
        EXPECT_EQ(level.moonX, c.to) << c.from;
    }
}
