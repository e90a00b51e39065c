/*
 * Checks startNewGame against a previous game's leftovers. dirtyTheLastGame sets per-game globals
 * to values no new game starts with. The tests then read back which values are reset and which are
 * kept, and what the next play frame does. The fixture resets the simulation and test screen and
 * zeroes moonCount before each test. Afterwards it empties the world lists and notice queue and
 * frees the level pictures, so no test sees another's entities or pictures. One test reseeds
 * std::rand and replays the draws startNewGame is expected to make, to pin down their order.
 */
#include "assets/assets.h"
#include "game/level.h"
#include "game/new_game.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/sim.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "test_support.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Everything a game can leave behind, set to values no new game starts with.
void dirtyTheLastGame()
{
    playerX = 999.5;
    playerY = 40.0;
    playerVX = -3.0;
    playerVY = 5.0;
    playerState = PlayerDying;
    playerFacing = 0;
    playerHealth = 3;
    animPhase = 1.7;
    actionTimer = 4.2;
    fallRow = 3;
    attackHeld = 1;
    startReleased = 1;
    playerWeapon = 4;
    pendingWeapon = 2;
    weaponAmmo = 17;
    weaponAmmoFull = 500;
    punchLanded = 1;
    usedOtherWeaponThisGame = 1;
    jumpedThisGame = 1;
    powerActive = 1;
    powerMeter = 80;
    endState = 2;
    endStateSince = 1234;
    gameStartTicks = 1;
    alarmSpawnCount = 55;
    captiveReached = 1;
    captiveSpawned = 1;
    summaryVisible = 1;
    quitConfirmVisible = 1;
    gameStats.gamesWon = 1;
    gameStats.killsWeapon3 = 9;
    gameStats.missesWeapon2 = 4.0;
    // Lifetime totals are cleared first and then given two marked values, so the test can show
    // that a new game keeps them while it zeroes gameStats.
    lifetimeStats = GameStats{};
    lifetimeStats.gamesLost = 6;
    lifetimeStats.hitsWeapon1 = 2.5;
    enemies.assign(3, Enemy());
    pickups.assign(1, WeaponPickup());
    grenades.assign(2, Grenade());
    smokePuffs.assign(4, SmokePuff(1, 2));
    bloodDrops.assign(5, BloodDrop(3, 4));
    noticeQueue = {31, 30, 32};
    noticeShownAt = 3;
}

struct NewGameFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        useTestScreen();
        moonCount = 0;
    }
    void TearDown() override
    {
        clearWorldLists();
        noticeQueue.clear();
        freeLevelPictures();
        simReset();
    }
};

} // namespace

TEST_F(NewGameFixture, ResetsEveryPerGameVariable)
{
    dirtyTheLastGame();
    // startNewGame takes its start time from simTicks, so both gameStartTicks and noticeShownAt
    // are expected to read 4321.
    simTicks = 4321;
    startNewGame();

    struct IntCase { const char* name; int value, want; };
    const IntCase ints[] = {
        {"playerState", playerState, PlayerStanding},
        {"playerHealth", playerHealth, 100},
        {"playerWeapon", playerWeapon, 1},
        {"pendingWeapon", pendingWeapon, 0},
        {"weaponAmmo", weaponAmmo, 0},
        {"weaponAmmoFull", weaponAmmoFull, 1},
        {"punchLanded", punchLanded, 0},
        {"usedOtherWeaponThisGame", usedOtherWeaponThisGame, 0},
        {"jumpedThisGame", jumpedThisGame, 0},
        {"powerActive", powerActive, 0},
        {"powerMeter", powerMeter, 0},
        {"endState", endState, 0},
        {"endStateSince", (int)endStateSince, 0},
        {"gameStartTicks", (int)gameStartTicks, 4321},
        {"alarmSpawnCount", alarmSpawnCount, 0},
        {"captiveReached", captiveReached, 0},
        {"captiveSpawned", captiveSpawned, 0},
        {"summaryVisible", summaryVisible, 0},
        {"quitConfirmVisible", quitConfirmVisible, 0},
        // Kept from the last game.
        {"playerFacing", playerFacing, 0},
        {"fallRow", fallRow, 3},
        {"attackHeld", attackHeld, 1},
        {"startReleased", startReleased, 1},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(c.value, c.want) << c.name;

    EXPECT_EQ(playerX, 0.0);
    EXPECT_EQ(playerY, 223.0);
    EXPECT_EQ(playerVX, 0.0);
    EXPECT_EQ(playerVY, 0.0);
    EXPECT_EQ(actionTimer, 0.0);
    EXPECT_EQ(animPhase, 1.7); // kept

    // Walks the first 26 entries of the statistics field table, reading each as double or int as
    // the table says, and names the field in any failure.
    for (int i = 0; i < 26; i++) {
        if (statsFields[i].isDouble)
            EXPECT_EQ(statsDouble(gameStats, i), 0.0) << statsFields[i].name;
        else
            EXPECT_EQ(statsInt(gameStats, i), 0) << statsFields[i].name;
    }
    EXPECT_EQ(lifetimeStats.gamesLost, 6);
    EXPECT_EQ(lifetimeStats.hitsWeapon1, 2.5);

    EXPECT_TRUE(enemies.empty());
    EXPECT_TRUE(pickups.empty());
    EXPECT_TRUE(grenades.empty());
    EXPECT_TRUE(smokePuffs.empty());
    EXPECT_TRUE(bloodDrops.empty());
    // The three notices left behind are replaced by exactly one queued notice, 36.
    EXPECT_EQ(noticeQueue, std::vector<int32_t>{36});
    EXPECT_EQ(noticeShownAt, 4321u);

    // The player stands on the ground of the new level.
    for (int col = 0; col < levelColumns; col++)
        EXPECT_EQ(level.solidGrid[col][7], 1);
}

TEST_F(NewGameFixture, PictureSetMoonAndLayoutDrawInThatOrder)
{
    struct Case { int sets; unsigned seed; int drawsBeforeMoon; };
    // No set found: no draw for the set number.
    for (Case c : {Case{0, 31, 0}, Case{1, 32, 1}, Case{4, 33, 1}}) {
        // With one set or four, the same single draw comes before the moon's, so the number of
        // sets found changes only whether that draw happens, not how many are made.
        moonCount = c.sets;
        // Replays the expected sequence from the same seed: the skipped draws, the moon's x as
        // rand() % 320, the level layout, then the next value, which startNewGame must leave
        // unused.
        std::srand(c.seed);
        for (int i = 0; i < c.drawsBeforeMoon; i++)
            std::rand();
        float moon = (float)(std::rand() % 320);
        LevelLayout want;
        generateLevel(want);
        int next = std::rand();

        std::srand(c.seed);
        startNewGame();
        EXPECT_EQ(level.moonX, moon) << c.sets;
        EXPECT_EQ(std::memcmp(level.mapGrid, want.mapGrid, sizeof want.mapGrid), 0) << c.sets;
        EXPECT_EQ(std::memcmp(level.frontGrid, want.frontGrid, sizeof want.frontGrid), 0) << c.sets;
        EXPECT_EQ(std::memcmp(level.farGrid, want.farGrid, sizeof want.farGrid), 0) << c.sets;
        EXPECT_EQ(std::rand(), next) << "no other draw, with " << c.sets << " sets";
    }
}

TEST_F(NewGameFixture, StartHeldIntoANewGamePausesAtOnce)
{
    startReleased = 1; // released at some time in the last game
    startNewGame();
    gameMode = ModePlay;
    simSetHeld(1u << ButtonStart);
    // startNewGame keeps startReleased, so a START held on the first frame counts as a fresh press
    // and pauses; playerX still at 0 shows nothing moved in that frame.
    runPlay();
    EXPECT_EQ(gameMode, ModePause);
    EXPECT_EQ(playerX, 0.0);
}

TEST_F(NewGameFixture, TheFirstFrameStandsOnTheGround)
{
    dirtyTheLastGame();
    clearWorldLists();
    startNewGame();
    gameMode = ModePlay;
    simSetHeld(0);
    runPlay();
    // After one frame from rest with nothing held, the player neither sinks into nor rises off the
    // ground at y 223, even though fallRow was 3 before the game.
    EXPECT_EQ(playerY, 223.0);
    EXPECT_EQ(playerVY, 0.0);
    EXPECT_EQ(fallRow, 6); // settled by the first descent step, kept by the landing
    EXPECT_EQ(playerState, PlayerStanding);
}
