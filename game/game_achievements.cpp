// The game's 21 achievements: handing them to the achievement library at start-up, and
// the rules that unlock them from the statistics at the end of each game.

#include "game/game_achievements.h"

#include "achievements/exp.h"
#include "game/player.h"
#include "localisation/language.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/entities.h"

#include <cstdio>

int achievementsActive = 0;

namespace {

struct GameAchievement {
    int id;
    int points;
    int flag;
    int titleId;
    int descriptionId;
};

// Ids are also the order of definition; the points add up to exactly 1000.
const GameAchievement gameAchievements[21] = {
    {1, 10, 1, 44, 45},    {2, 20, 1, 46, 47},    {3, 10, 0, 48, 49},    {4, 15, 0, 50, 51},
    {5, 20, 0, 52, 53},    {6, 25, 0, 54, 55},    {7, 20, 0, 56, 57},    {8, 20, 0, 58, 59},
    {9, 20, 0, 60, 61},    {10, 20, 0, 62, 63},   {11, 20, 0, 64, 65},   {12, 50, 0, 66, 67},
    {13, 50, 0, 68, 69},   {14, 50, 0, 70, 71},   {15, 50, 0, 72, 73},   {16, 50, 0, 74, 75},
    {17, 50, 1, 76, 77},   {18, 100, 1, 78, 79},  {19, 50, 0, 80, 81},   {20, 150, 0, 82, 83},
    {21, 200, 1, 84, 85},
};

void iconPath(int id, char* buffer, size_t size)
{
    if (id < 10)
        std::snprintf(buffer, size, "media/exp0%i.bmp", id);
    else
        std::snprintf(buffer, size, "media/exp%i.bmp", id);
}

} // namespace

void registerGameAchievements()
{
    // Notices run on the game's clock, which in the simulator is a virtual one.
    expSetClock(platformTicks);
    std::string root = platformStoreRoot();
    expSetBaseDirectory(root.c_str());
    // No store (a console without a card, the simulator without --store): the game runs
    // without achievements.
    if (root.empty())
        return;
    if (expRegister("Orlenk", "Vexmoor") == 0)
        return;
    achievementsActive = 1;

    for (const GameAchievement& a : gameAchievements)
        expDefine(a.id, a.points, a.flag);

    for (int language = 0; language < languageCount(); language++) {
        selectLanguage(language);
        for (const GameAchievement& a : gameAchievements)
            expSetTexts(a.id, text(a.titleId), text(a.descriptionId), languageName(language));
    }

    char path[32];
    for (const GameAchievement& a : gameAchievements) {
        iconPath(a.id, path, sizeof path);
        expSetIcon(a.id, path);
    }
    expSetGameIcon("media/exp.icon.bmp");
    expInitOverlay(screen);
    expSetNotifyCallback(expQueueNotice);
}

void checkAchievementUnlocks(Uint32)
{
    const GameStats& life = lifetimeStats;

    // Each tier check tries only the highest tier its counter has reached.
    if (life.gamesWon > 99)
        expUnlock(6);
    else if (life.gamesWon > 49)
        expUnlock(5);
    else if (life.gamesWon > 9)
        expUnlock(4);
    else if (life.gamesWon > 0)
        expUnlock(3);

    if (life.gamesLost > 9)
        expUnlock(2);
    else if (life.gamesLost > 0)
        expUnlock(1);

    struct KillTiers { int32_t kills; int high; int low; };
    const KillTiers weapons[4] = {
        {life.killsWeapon1, 12, 7},
        {life.killsWeapon2, 13, 8},
        {life.killsWeapon3, 14, 9},
        {life.killsWeapon4, 15, 10},
    };
    for (const KillTiers& w : weapons) {
        if (w.kills >= 1000)
            expUnlock(w.high);
        else if (w.kills > 99)
            expUnlock(w.low);
    }
    if (life.killsWeapon5 > 99)
        expUnlock(16);
    else if (life.killsWeapon5 > 49)
        expUnlock(11);

    if (gameStats.gamesWon != 0) {
        if (playerHealth <= 15)
            expUnlock(18);
        if (playerHealth > 79)
            expUnlock(20);
        if (!enemies.empty() && enemies.front().health == 200)
            expUnlock(19);
    }

    int64_t allKills = (int64_t)life.killsWeapon1 + life.killsWeapon2 + life.killsWeapon3 +
                       life.killsWeapon4 + life.killsWeapon5;
    if (allKills > 9999)
        expUnlock(21);
}
