#pragma once
// The per-tick pass over everything in the level but the player.

#include <SDL.h>
#include <cstdint>

extern int32_t currentEnemyIndex;
extern int32_t nearestTargetIndex;
extern int32_t nearestTargetDistance;
extern int32_t shotgunHit;
extern int32_t flameHit;
extern int32_t captiveSpawned;
extern int32_t captiveReached;
extern int32_t alarmSpawnCount;
extern uint32_t gameStartTicks;
extern uint32_t powerActiveSince;
extern int32_t powerMeter;
extern int32_t captiveDistance;
extern int32_t captiveDirection;

void worldPass();

// A new enemy near the player, of a random kind 1..5.
struct Enemy;
Enemy makeEnemy();
