#pragma once
// The game's side of the achievement library: its 21 achievements and their rules.

#include <SDL.h>

extern int achievementsActive;

void registerGameAchievements();
void checkAchievementUnlocks(Uint32 ticks);
