#include "world/world_pass.h"
#include "world/entities.h"

#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/platform.h"

#include <cstdlib>

int32_t currentEnemyIndex = 0;
int32_t nearestTargetIndex = -1;
int32_t nearestTargetDistance = 200;
int32_t shotgunHit = 0;
int32_t flameHit = 0;
int32_t captiveSpawned = 0;
int32_t captiveReached = 0;
int32_t alarmSpawnCount = 0;
uint32_t gameStartTicks = 0;
uint32_t powerActiveSince = 0;
int32_t powerMeter = 0;
int32_t captiveDistance = 0;
int32_t captiveDirection = 0;

// Each enemy's update only reads what the player's attack does to it; the hits of the
// minigun, shotgun and flame are settled here once the whole list has been seen.
static void settlePlayerWeapon()
{
    switch (playerWeapon) {
    case 2:
        if (nearestTargetIndex >= 0 && nearestTargetIndex < (int)enemies.size()) {
            Enemy& target = enemies[nearestTargetIndex];
            target.health -= 10;
            target.vy = -3.0;
            target.vx = playerFacing == 1 ? 4.0 : -4.0;
            gameStats.hitsWeapon2 += 1;
        } else {
            gameStats.missesWeapon2 += 1;
        }
        break;
    case 3:
        // The shotgun fires in one frame of its attack; the others only show the smoke.
        if (actionTimer == 1.0) {
            if (shotgunHit)
                gameStats.hitsWeapon3 += 1;
            else
                gameStats.missesWeapon3 += 1;
        }
        break;
    case 4:
        if (flameHit)
            gameStats.hitsWeapon4 += 1;
        else
            gameStats.missesWeapon4 += 1;
        break;
    default:
        break;
    }
}

static void spawnEnemies()
{
    Uint32 now = platformTicks();
    if (now - gameStartTicks > 60999 && captiveSpawned == 0) {
        captiveSpawned = 1;
        Enemy captive = makeEnemy();
        captive.setKind(Captive);
        // The far side of the ring, as far from the player as it can be.
        captive.x = playerX + 640.0;
        if (captive.x >= 1280.0)
            captive.x -= 1280;
        else if (captive.x < 0)
            captive.x += 1280;
        enemies.push_back(captive);
    }

    if (captiveReached == 0) {
        if (enemies.size() <= 5)
            enemies.push_back(makeEnemy());
    } else if (alarmSpawnCount <= 99 && std::rand() % 3 == 0) {
        alarmSpawnCount += 1;
        Enemy e = makeEnemy();
        if (alarmSpawnCount == 100)
            e.setKind(Brute);
        enemies.push_back(e);
    }
}

// Particles touch nothing but themselves as they age, so one pass that updates each in
// order and closes up behind the spent ones ends exactly as erasing each in turn would,
// without shifting the whole list for every puff of a big explosion.
template <typename Particle> static void ageParticles(std::vector<Particle>& list)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); i++) {
        list[i].update();
        if (list[i].frame >= 3.0)
            continue;
        if (kept != i)
            list[kept] = list[i];
        kept++;
    }
    list.erase(list.begin() + kept, list.end());
}

void worldPass()
{
    if (!enemies.empty()) {
        nearestTargetIndex = -1;
        nearestTargetDistance = 200;
        shotgunHit = 0;
        flameHit = 0;
        // Indexing, not iterators: an update appends to the other lists, and a body
        // erased here lets the next one slide into slot i.
        for (int i = 0; i < (int)enemies.size(); i++) {
            currentEnemyIndex = i;
            enemies[i].update();
            if (enemies[i].state == Removed) {
                enemies.erase(enemies.begin() + i);
                i--;
            }
        }
        if (playerState == PlayerAttacking)
            settlePlayerWeapon();
    }

    spawnEnemies();

    if (platformTicks() - powerActiveSince > 19999)
        powerActive = 0;

    // A grenade whose fuse fired last tick has had its blast applied to every enemy by
    // now; only the smoke and the player's share are left.
    for (int i = 0; i < (int)grenades.size(); i++) {
        if (grenades[i].fuseState == 2) {
            grenades[i].explode();
            grenades.erase(grenades.begin() + i);
            i--;
        } else {
            grenades[i].update();
        }
    }

    ageParticles(bloodDrops);
    ageParticles(smokePuffs);

    for (int i = 0; i < (int)pickups.size(); i++) {
        pickups[i].update();
        if (pickups[i].alive == 0) {
            pickups.erase(pickups.begin() + i);
            i--;
        }
    }
}
