// The game's achievements through the game's own registration: the store tree a first
// start leaves, a second start, the notices' language, the unlock rules and their order,
// and where "stats.dat" goes.

#include "achievements/exp.h"
#include "game/game_achievements.h"
#include "game/player.h"
#include "localisation/language.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "platform/sim.h"
#include "test_support.h"
#include "world/entities.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <list>
#include <vector>

namespace {

// Checks the game's own achievement registration from start to finish. Each start resets the
// library and simulator, passes the store to platformStart as a --store argument, and runs
// registerGameAchievements beside generated media icons and two language packs. Tests then inspect
// the files written under the profile's game directory, the notices queued in overlayQueue, which
// achievements checkAchievementUnlocks grants from gameStats, lifetimeStats, playerHealth and
// enemies, and where statisticsPath points. Those are shared globals, so SetUp and TearDown zero
// them and restore the language directory.
const int achievementPoints[21] = {10, 20, 10, 15, 20, 25, 20, 20, 20, 20, 20,
                                   50, 50, 50, 50, 50, 50, 100, 50, 150, 200};
// These flags, together with achievementPoints (whose 21 values sum to 1000), are the records
// expected in exp.dat, in id order.
const int achievementFlags[21] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1};

bool isDirectory(const std::string& path)
{
    struct stat info;
    // A path that does not exist counts as not a directory.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A 24 x 24 BMP, 24 bits per pixel, of one colour; each icon gets its own.
std::string iconBytes(unsigned char shade)
{
    const int32_t row = 24 * 3;
    std::string bytes = "BM" + int32Bytes({54 + row * 24, 0, 54, 40, 24, 24});
    bytes += std::string("\x01\x00\x18\x00", 4);
    bytes += int32Bytes({0, row * 24, 2835, 2835, 0, 0});
    // A row of 24 three-byte pixels is 72 bytes, a multiple of four, so no row padding is needed;
    // the bytes depend on the shade, so each copied icon can be matched to its source.
    for (int i = 0; i < 24 * 24; i++) {
        bytes.push_back((char)shade);
        bytes.push_back((char)(255 - shade));
        bytes.push_back((char)(shade / 2));
    }
    return bytes;
}

std::string titleText(const std::string& language, int id)
{
    return language + " title " + std::to_string(id);
}

std::string descriptionText(const std::string& language, int id)
{
    return language + " text of achievement " + std::to_string(id);
}

char* argument(const std::string& text)
{
    // platformStart takes mutable char* arguments. The strings live in a static list, whose
    // elements never move as more are added, so pointers handed out earlier stay valid for the
    // whole run.
    static std::list<std::string> kept;
    kept.push_back(text);
    return &kept.back()[0];
}

class GameAchievements : public ::testing::Test {
protected:
    TempDir dir;
    std::string root;
    std::string savedDirectory;

    void SetUp() override
    {
        expReset();
        simReset();
        achievementsActive = 0;
        std::memset(&gameStats, 0, sizeof gameStats);
        std::memset(&lifetimeStats, 0, sizeof lifetimeStats);
        enemies.clear();
        playerHealth = 100;

        // root ends with a slash, so names are appended to it directly.
        root = dir.path + "/store/";
        ::mkdir(root.c_str(), 0755);
        ::mkdir(dir.file("media").c_str(), 0755);
        for (int id = 1; id <= 21; id++) {
            char name[32];
            // Icons are named with two-digit ids, exp01.bmp to exp21.bmp, and their shades of 10
            // to 210 fit in a byte.
            std::snprintf(name, sizeof name, id < 10 ? "media/exp0%i.bmp" : "media/exp%i.bmp", id);
            dir.write(name, iconBytes((unsigned char)(id * 10)));
        }
        // The game icon gets shade 7, which no achievement icon uses.
        dir.write("media/exp.icon.bmp", iconBytes(7));

        // languageDirectory is global, so it is saved here and restored in TearDown for the tests
        // that follow.
        savedDirectory = languageDirectory;
        ::mkdir(dir.file("lang").c_str(), 0755);
        for (const char* language : {"English", "Deutsch"}) {
            std::string pack = std::string("@lang ") + language + "\r\n";
            for (int id = 1; id <= 21; id++) {
                // Each id's title is entry 42 + 2 × id and its description is the next entry: id 1
                // uses 44 and 45, and id 21 uses 84 and 85.
                pack += "@" + std::to_string(42 + 2 * id) + " " + titleText(language, id) + "\r\n";
                pack += "@" + std::to_string(43 + 2 * id) + " " + descriptionText(language, id) + "\r\n";
            }
            dir.write(std::string("lang/") + language + ".lng", pack);
        }
        languageDirectory = dir.file("lang");
        buildLanguageList();
        // Both generated packs must be found before texts can be compared in each language.
        ASSERT_EQ(languageCount(), 2);
        selectLanguage(0);
    }

    void TearDown() override
    {
        expReset();
        simReset();
        achievementsActive = 0;
        enemies.clear();
        std::memset(&gameStats, 0, sizeof gameStats);
        std::memset(&lifetimeStats, 0, sizeof lifetimeStats);
        languageDirectory = savedDirectory;
        buildLanguageList();
        selectLanguage(0);
    }

    void makeProfile(const std::string& config)
    {
        ::mkdir((root + "p1").c_str(), 0755);
        dir.write("store/activeexp", "p1\n");
        dir.write("store/p1/exp.cfg", config);
    }

    // One start of the game: the store handed over as the simulator's --store gives it.
    void start()
    {
        expReset();
        simReset();
        achievementsActive = 0;
        // Mirrors the simulator being started with --store ROOT; for these arguments,
        // platformStart is expected to return -1.
        char* argv[] = {argument("vexmoor-sim"), argument("--store"), argument(root)};
        ASSERT_EQ(platformStart(3, argv), -1);
        // Registration runs inside an InDirectory scope on the temporary directory, where the
        // media/ icons were written.
        InDirectory in(dir.path);
        registerGameAchievements();
    }

    std::string game() const
    {
        // root and this path both end in a slash, so game() + "/saves/" holds a double slash, and
        // the expected saves directory contains it too.
        return root + "p1/orlenk_vexmoor/";
    }

    std::string read(const std::string& path) const
    {
        // Turns an absolute path into the relative one dir.read takes by dropping dir.path and its
        // separator, so it only fits paths under dir.path.
        return dir.read(path.substr(dir.path.size() + 1));
    }

    // Ids of the notices queued since the login notice, in order.
    std::vector<int> noticeIds() const
    {
        std::vector<int> ids;
        for (const Notice& n : overlayQueue)
            if (n.id != 0)
                ids.push_back(n.id);
        return ids;
    }
};

TEST_F(GameAchievements, TheFirstStartWritesTheWholeGameTree)
{
    makeProfile("name=ace\r\nlang=English\r\n");
    start();
    ASSERT_EQ(achievementsActive, 1);

    EXPECT_TRUE(isDirectory(game()));
    EXPECT_TRUE(isDirectory(game() + "/saves/"));
    EXPECT_EQ(std::string(expSavesDirectory()), game() + "/saves/");
    EXPECT_EQ(read(game() + "exp.title"), "title=Vexmoor\r\nauthor=Orlenk\r\n");
    // The summary reads 0, 21, 0, 1000, 1 here. After achievement 1, worth 10 points, is unlocked,
    // the second-start test sees 1, 21, 10, 1000, 2.
    EXPECT_EQ(read(game() + "exp.summary"), int32Bytes({0, 21, 0, 1000, 1}));
    EXPECT_EQ(read(root + "p1/update"), "");
    // exp.lang holds the name of the menu language selected in SetUp.
    EXPECT_EQ(read(game() + "exp.lang"), languageName(0));

    std::string records;
    for (int id = 1; id <= 21; id++)
        records += int32Bytes({id, achievementPoints[id - 1], achievementFlags[id - 1], 0});
    EXPECT_EQ(read(game() + "exp.dat"), records);

    for (const char* language : {"English", "Deutsch"}) {
        std::vector<DescriptionRecord> texts;
        ASSERT_TRUE(expReadDescriptionFile(game() + "exp.desc." + language, texts)) << language;
        ASSERT_EQ(texts.size(), 21u) << language;
        for (int id = 1; id <= 21; id++) {
            EXPECT_EQ(texts[id - 1].id, id);
            // Stored titles are compared on at most 20 characters; descriptions are compared in
            // full.
            EXPECT_EQ(std::string(texts[id - 1].title), titleText(language, id).substr(0, 20));
            EXPECT_EQ(std::string(texts[id - 1].description), descriptionText(language, id));
        }
    }

    EXPECT_EQ(read(game() + "exp.icon"), iconBytes(7));
    for (int id = 1; id <= 21; id++) {
        char name[8];
        // Achievement icons are copied into the game directory as 001 to 021.
        std::snprintf(name, sizeof name, "%03d", id);
        EXPECT_EQ(read(game() + name), iconBytes((unsigned char)(id * 10))) << name;
    }

    ASSERT_FALSE(overlayQueue.empty());
    // The first queued notice is the login notice, which names the profile's player.
    EXPECT_EQ(overlayQueue.front().title, "Login... ace");
    EXPECT_EQ(overlayQueue.front().id, 0);
}

TEST_F(GameAchievements, ASecondStartCountsTheRunAndKeepsTheUnlocks)
{
    makeProfile("name=ace\r\nlang=English\r\n");
    start();
    lifetimeStats.gamesLost = 1;
    // One lost game is enough to unlock achievement 1.
    checkAchievementUnlocks(0);
    ASSERT_EQ(expIsUnlocked(1), 1);

    start();
    ASSERT_EQ(achievementsActive, 1);
    EXPECT_EQ(read(game() + "exp.summary"), int32Bytes({1, 21, 10, 1000, 2}));
    EXPECT_EQ(expIsUnlocked(1), 1);
    // The first start already defined this id, so defining it again is refused with 0.
    EXPECT_EQ(expDefine(1, 10, 1), 0);
    EXPECT_EQ(expDefine(22, 1, 0), 0) << "the 21 fill the thousand points";
    std::vector<AchievementRecord> records;
    ASSERT_TRUE(expReadAchievementFile(game() + "exp.dat", records));
    EXPECT_EQ(records.size(), 21u);
}

TEST_F(GameAchievements, NoticesUseTheProfilesLanguageNotTheMenus)
{
    makeProfile("name=ace\r\nlang=Deutsch\r\n");
    start();
    // The menu switches to English after the start, while the profile asks for Deutsch.
    for (int i = 0; i < languageCount(); i++)
        if (std::string(languageName(i)) == "English")
            selectLanguage(i);
    lifetimeStats.gamesLost = 1;
    checkAchievementUnlocks(0);
    ASSERT_EQ(noticeIds(), std::vector<int>{1});
    EXPECT_EQ(overlayQueue.back().title, titleText("Deutsch", 1).substr(0, 20));
    EXPECT_EQ(overlayQueue.back().line1, descriptionText("Deutsch", 1));
}

TEST_F(GameAchievements, EachRuleUnlocksItsHighestTierInOrder)
{
    struct Case {
        const char* why;
        std::vector<int> unlockedBefore;
        int wins, losses, kills[5];
        bool wonThisGame;
        int health;
        int captiveHealth; // 0: no enemy left
        std::vector<int> expected;
    };
    // Each case starts a fresh store and unlocks its unlockedBefore ids before one check. With 60
    // wins and nothing unlocked, only 5, the highest win tier, is queued, not 3 or 4. Health 10 or
    // 15 gives 18, while 80 or 100 gives 20. A captive at 200 gives 19, but one at 150 or 199 does
    // not. The expected vector also fixes the order, such as 3, 20, 19.
    const Case cases[] = {
        {"first game lost", {}, 0, 1, {0, 0, 0, 0, 0}, false, 0, 0, {1}},
        {"tenth game lost", {1}, 0, 10, {0, 0, 0, 0, 0}, false, 0, 0, {2}},
        {"first win with health 10", {}, 1, 0, {0, 0, 0, 0, 0}, true, 10, 0, {3, 18}},
        {"win at full health, captive unharmed", {}, 1, 0, {0, 0, 0, 0, 0}, true, 100, 200, {3, 20, 19}},
        {"win with health 15", {3}, 2, 0, {0, 0, 0, 0, 0}, true, 15, 150, {18}},
        {"win with health 80", {3}, 2, 0, {0, 0, 0, 0, 0}, true, 80, 0, {20}},
        {"win with health 16 to 79 and a hurt captive", {3}, 2, 0, {0, 0, 0, 0, 0}, true, 50, 199, {}},
        {"60 lifetime wins, none unlocked", {}, 60, 0, {0, 0, 0, 0, 0}, true, 50, 0, {5}},
        {"100 wins", {3, 4, 5}, 100, 0, {0, 0, 0, 0, 0}, true, 50, 0, {6}},
        {"a lost game does not check this game's rules", {}, 0, 1, {0, 0, 0, 0, 0}, false, 10, 200, {1}},
        {"kill tiers", {}, 0, 1, {100, 999, 1000, 99, 50}, false, 0, 0, {1, 7, 8, 14, 11}},
        {"grenade tiers", {11}, 0, 1, {0, 0, 0, 0, 100}, false, 0, 0, {1, 16}},
        {"ten thousand kills", {}, 0, 1, {2000, 2000, 2000, 2000, 2000}, false, 0, 0, {1, 12, 13, 14, 15, 16, 21}},
        {"9999 kills", {}, 0, 1, {1999, 2000, 2000, 2000, 2000}, false, 0, 0, {1, 12, 13, 14, 15, 16}},
    };
    // In the last two cases, 10000 kills spread over five weapons add 21, while 9999 kills do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir fresh;
        // The fixture's root moves to a fresh store, so unlocks from one case never reach the
        // next.
        root = fresh.path + "/";
        ::mkdir((root + "p1").c_str(), 0755);
        fresh.write("activeexp", "p1\n");
        // The profile has no name line; only its language matters for the notices.
        fresh.write("p1/exp.cfg", "lang=English\r\n");
        start();
        ASSERT_EQ(achievementsActive, 1);
        for (int id : c.unlockedBefore)
            expUnlock(id);
        // Drops the login notice and those of the pre-unlocked ids, so only this check's notices
        // are compared.
        overlayQueue.clear();

        std::memset(&gameStats, 0, sizeof gameStats);
        std::memset(&lifetimeStats, 0, sizeof lifetimeStats);
        lifetimeStats.gamesWon = c.wins;
        lifetimeStats.gamesLost = c.losses;
        lifetimeStats.killsWeapon1 = c.kills[0];
        lifetimeStats.killsWeapon2 = c.kills[1];
        lifetimeStats.killsWeapon3 = c.kills[2];
        lifetimeStats.killsWeapon4 = c.kills[3];
        lifetimeStats.killsWeapon5 = c.kills[4];
        // gameStats holds this game's result alone, which decides whether the win rules are
        // checked at all.
        gameStats.gamesWon = c.wonThisGame ? 1 : 0;
        gameStats.gamesLost = c.wonThisGame ? 0 : 1;
        playerHealth = c.health;
        enemies.clear();
        // A captive health of 0 leaves no enemy, so no captive rule can fire.
        if (c.captiveHealth) {
            Enemy captive;
            captive.kind = Captive;
            captive.health = c.captiveHealth;
            enemies.push_back(captive);
        }
        checkAchievementUnlocks(0);
        EXPECT_EQ(noticeIds(), c.expected);
        // Resets the library so the next case registers anew in its own store.
        expReset();
    }
}

TEST_F(GameAchievements, WithoutAStoreTheGameRunsWithoutAchievements)
{
    makeProfile("name=ace\r\n");
    // There is no start, so platformStart never receives --store and registration finds no store,
    // even though a profile was written.
    simReset();
    {
        InDirectory in(dir.path);
        registerGameAchievements();
    }
    EXPECT_EQ(achievementsActive, 0);
    EXPECT_TRUE(overlayQueue.empty());
    // Without the library, statistics go to stats.dat in the working directory.
    EXPECT_EQ(statisticsPath(), "stats.dat");
    lifetimeStats.gamesLost = 1;
    checkAchievementUnlocks(0);
    EXPECT_TRUE(overlayQueue.empty());
    // A lost game queues nothing, and no game directory appears.
    EXPECT_FALSE(isDirectory(game()));
}

TEST_F(GameAchievements, AProfileWithoutPointerLeavesTheLibraryInactive)
{
    makeProfile("name=ace\r\n");
    ::unlink((root + "activeexp").c_str());
    start();
    EXPECT_EQ(achievementsActive, 0);
    EXPECT_STREQ(expPreferredLanguage(), "");
    EXPECT_FALSE(isDirectory(game()));
}

TEST_F(GameAchievements, StatisticsLiveInTheSaveDirectoryWhileTheLibraryIsActive)
{
    makeProfile("name=ace\r\n");
    start();
    ASSERT_EQ(achievementsActive, 1);
    // This path carries the same double slash that game() + "/saves/" produces.
    EXPECT_EQ(statisticsPath(), game() + "/saves/stats.dat");
    lifetimeStats.gamesLost = 3;
    {
        InDirectory in(dir.path);
        saveStatistics();
    }
    // The saved statistics file lands in the saves directory and is 164 bytes long.
    EXPECT_EQ(read(game() + "saves/stats.dat").size(), 164u);
    struct stat info;
    EXPECT_NE(::stat(dir.file("stats.dat").c_str(), &info), 0) << "nothing in the working directory";
}

} // namespace
