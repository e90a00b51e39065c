#include "game/new_game.h"

#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <cstdlib>

void startNewGame()
{
    loadLevelPictures();
    level.moonX = (float)(std::rand() % 320);
    generateLevel(level);
    gameStartTicks = platformTicks();

    endState = 0;
    endStateSince = 0;
    alarmSpawnCount = 0;
    captiveReached = 0;
    captiveSpawned = 0;

    playerState = PlayerStanding;
    powerActive = 0;
    playerHealth = 100;
    powerMeter = 0;
    playerVX = 0.0;
    playerVY = 0.0;
    playerX = 0.0;
    playerY = 223.0;

    pendingWeapon = 0;
    weaponAmmo = 0;
    weaponAmmoFull = 1;
    playerWeapon = 1;
    actionTimer = 0.0;

    clearWorldLists();
    summaryVisible = 0;
    quitConfirmVisible = 0;
    gameStats = GameStats{};
    jumpedThisGame = 0;
    usedOtherWeaponThisGame = 0;
    punchLanded = 0;

    // The facing, the animation phase, the landing row and both button latches carry
    // over from the last game: the first frame settles the landing row again.
    noticeQueue.clear();
    queueNotice(36);
}
