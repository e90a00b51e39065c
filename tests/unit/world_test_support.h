#pragma once
// A clean level for the world's tests: empty lists, a bare floor, the player standing at
// x 640, fists in hand, the clock at 0 and the enemy spawns switched off unless a test
// turns them on.

#include "assets/assets.h"
#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/sim.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

inline void resetWorldForTest()
{
    clearWorldLists();
    noticeQueue.clear();
    noticeShownAt = 0;
    std::memset(&level, 0, sizeof level);
    for (int c = 0; c < levelColumns; c++)
        level.solidGrid[c][7] = 1;

    playerX = 640.0;
    playerY = 223.0;
    playerVX = 0.0;
    playerVY = 0.0;
    playerState = PlayerStanding;
    playerFacing = 1;
    playerHealth = 100;
    actionTimer = 0.0;
    powerActive = 0;
    endState = 0;
    endStateSince = 0;
    playerWeapon = 1;
    pendingWeapon = 0;
    weaponAmmo = 0;
    weaponAmmoFull = 1;
    punchLanded = 0;

    currentEnemyIndex = 0;
    nearestTargetIndex = -1;
    nearestTargetDistance = 200;
    shotgunHit = 0;
    flameHit = 0;
    captiveSpawned = 0;
    captiveReached = 0;
    alarmSpawnCount = 0;
    gameStartTicks = 0;
    powerActiveSince = 0;
    powerMeter = 0;
    captiveDistance = 0;
    captiveDirection = 0;
    gameStats = GameStats{};
    simReset();
    std::srand(1);
}

// With the captive reached and the wave spent, the world pass spawns nothing.
inline void stopSpawning()
{
    captiveSpawned = 1;
    captiveReached = 1;
    alarmSpawnCount = 100;
}

inline Enemy enemyOf(int kind, double x, double y = 223.0, int facing = 1, int state = Idle)
{
    Enemy e;
    e.setKind(kind);
    e.x = x;
    e.y = y;
    e.facing = facing;
    e.state = state;
    return e;
}

// An enemy that stays put and does nothing through its updates: a Brawler forever
// winding up a punch.
inline Enemy inertEnemy(double x, double y = 223.0, int facing = 0)
{
    Enemy e = enemyOf(Brawler, x, y, facing, Attacking);
    e.stateTimer = -100000.0;
    return e;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { resetWorldForTest(); }
    void TearDown() override
    {
        for (SDL_Surface** slot : madeSlots) {
            SDL_FreeSurface(*slot);
            *slot = nullptr;
        }
        madeSlots.clear();
        resetWorldForTest();
    }

    // Puts a plain picture of one colour into an asset slot for the test's length.
    void fakePicture(SDL_Surface*& slot, int width, int height, int red, int green, int blue)
    {
        SDL_Surface* s = SDL_CreateRGBSurface(0, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (Uint8)red, (Uint8)green, (Uint8)blue));
        slot = s;
        madeSlots.push_back(&slot);
    }

    std::vector<SDL_Surface**> madeSlots;
};
