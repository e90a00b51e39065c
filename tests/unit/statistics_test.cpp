/*
 * Checks the statistics record and its file: the order of the fields, how 32-bit counters and
 * doubles are laid out, the decoding of short buffers, folding one game into the lifetime totals,
 * and loading and saving stats.dat in the working directory. Byte layouts are compared as hex
 * strings built by hex. StatsFixture copies gameStats and lifetimeStats when it is constructed,
 * zeroes them in SetUp and puts the copies back in TearDown.
 */
#include "persist/statistics.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Gives two uppercase hex digits and a space per byte, so {0x3F, 0x00} becomes "3F 00 ". b holds
// those three characters and the terminator.
std::string hex(const unsigned char* bytes, int n)
{
    std::string out;
    char b[4];
    for (int i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, "%02X ", bytes[i]);
        out += b;
    }
    return out;
}

struct StatsFixture : ::testing::Test {
    GameStats savedGame = gameStats, savedLife = lifetimeStats;
    void SetUp() override { gameStats = GameStats(); lifetimeStats = GameStats(); }
    void TearDown() override { gameStats = savedGame; lifetimeStats = savedLife; }
};

} // namespace

TEST(StatsRecord, FieldsInFileOrder)
{
    // Field 10 sits at byte 40, and hitsWeapon1, field 11, is the field the next tests read at
    // byte 44.
    EXPECT_EQ(statsFields[0].offset, 0);
    EXPECT_EQ(statsFields[10].offset, 40);
    EXPECT_STREQ(statsFields[11].name, "hitsWeapon1");
    EXPECT_STREQ(statsFields[25].name, "accuracyWeapon5");
    EXPECT_STREQ(statsFields[16].name, "missesWeapon1");
}

TEST(StatsRecord, DoublesHighWordFirst)
{
    struct Case { double value; const char* bytes; };
    const Case cases[] = {
        {1.0, "00 00 F0 3F 00 00 00 00 "},
        {0.1, "99 99 B9 3F 9A 99 99 99 "},
        {-2.5, "00 00 04 C0 00 00 00 00 "},
    };
    for (const Case& c : cases) {
        GameStats s = GameStats();
        s.hitsWeapon1 = c.value;
        unsigned char out[statsFileSize];
        encodeStats(s, out);
        EXPECT_EQ(hex(out + 44, 8), c.bytes) << c.value;
        GameStats back = GameStats();
        decodeStats(out, statsFileSize, back);
        EXPECT_EQ(back.hitsWeapon1, c.value);
    }
}

TEST(StatsRecord, OneHitIsAllZeroButFourBytes)
{
    GameStats s = GameStats();
    s.hitsWeapon1 = 1.0;
    s.gamesLost = 0x01020304;
    unsigned char out[statsFileSize];
    encodeStats(s, out);
    // A 32-bit counter is little-endian: gamesLost, at byte 12, holds 0x01020304 as 04 03 02 01.
    EXPECT_EQ(hex(out + 12, 4), "04 03 02 01 ");
    // Zero fields encode as zero bytes, so only the two fields set here may leave anything
    // nonzero.
    for (int i = 0; i < statsFileSize; i++) {
        bool written = (i >= 12 && i <= 15) || (i >= 44 && i <= 47);
        EXPECT_TRUE(written || out[i] == 0) << "byte " << i;
    }
}

TEST(StatsRecord, ShortBufferFillsOnlyItsLeadingFields)
{
    unsigned char bytes[20];
    // Word k, counted from 0, holds k + 1 in its low byte. The five whole words give gamesWon 1 at
    // byte 0 and noJumpWins 5 at byte 16, and fields past byte 20 keep what they had.
    for (int i = 0; i < 20; i++)
        bytes[i] = i % 4 == 0 ? (unsigned char)(i / 4 + 1) : 0;
    GameStats s = GameStats();
    s.killsWeapon1 = 99;
    decodeStats(bytes, 20, s);
    EXPECT_EQ(s.gamesWon, 1);
    EXPECT_EQ(s.noJumpWins, 5);
    EXPECT_EQ(s.firstWeaponOnlyWins, 0);
    EXPECT_EQ(s.killsWeapon1, 99);
}

TEST_F(StatsFixture, FoldAddsCountersAndRecomputesAccuracy)
{
    lifetimeStats.hitsWeapon1 = 7;
    lifetimeStats.missesWeapon1 = 9;
    lifetimeStats.accuracyWeapon3 = 33.0; // a weapon without hits or misses keeps its figure
    lifetimeStats.gamesWon = 4;
    gameStats.gamesWon = 1;
    gameStats.hitsWeapon1 = 3;
    gameStats.missesWeapon1 = 1;
    gameStats.killsWeapon2 = 5;
    gameStats.accuracyWeapon1 = 77.0; // never read
    // The game's counters are added to the totals. Accuracy is recomputed from the lifetime hits
    // and misses only for a weapon that has some, here 10 / (10 + 10) = 50%, and the game's own
    // accuracy figures are not used.
    addGameToLifetimeStats();
    EXPECT_EQ(lifetimeStats.gamesWon, 5);
    EXPECT_EQ(lifetimeStats.killsWeapon2, 5);
    EXPECT_EQ(lifetimeStats.hitsWeapon1, 10.0);
    EXPECT_EQ(lifetimeStats.missesWeapon1, 10.0);
    EXPECT_EQ(lifetimeStats.accuracyWeapon1, 50.0);
    EXPECT_EQ(lifetimeStats.accuracyWeapon2, 0.0);
    EXPECT_EQ(lifetimeStats.accuracyWeapon3, 33.0);
}

TEST_F(StatsFixture, SavedAndLoadedInTheWorkingDirectory)
{
    TempDir dir;
    InDirectory in(dir.path);
    EXPECT_EQ(loadStatistics(), 0); // no file yet: everything stays zero
    EXPECT_EQ(lifetimeStats.gamesLost, 0);

    lifetimeStats.gamesLost = 3;
    lifetimeStats.accuracyWeapon4 = 12.5;
    saveStatistics();
    EXPECT_EQ(dir.read("stats.dat").size(), (size_t)statsFileSize);

    lifetimeStats = GameStats();
    // loadStatistics returns 1 when it read a file and 0 when there was none.
    EXPECT_EQ(loadStatistics(), 1);
    EXPECT_EQ(lifetimeStats.gamesLost, 3);
    EXPECT_EQ(lifetimeStats.accuracyWeapon4, 12.5);

    // A long file is read in its first 164 bytes, a short one only as far as it goes.
    dir.write("stats.dat", std::string(200, '\x01'));
    lifetimeStats = GameStats();
    EXPECT_EQ(loadStatistics(), 1);
    // Each of the 200 bytes is 0x01, so the first counter reads 0x01010101.
    EXPECT_EQ(lifetimeStats.gamesWon, 0x01010101);
    dir.write("stats.dat", std::string("\x02\0\0\0", 4));
    lifetimeStats = GameStats();
    lifetimeStats.gamesLost = 8;
    loadStatistics();
    // The four-byte file covers only gamesWon, so gamesLost keeps the 8 set before.
    EXPECT_EQ(lifetimeStats.gamesWon, 2);
    EXPECT_EQ(lifetimeStats.gamesLost, 8);

    // A pipe in the file's place reads as no file instead of stalling the start.
    std::remove(dir.file("stats.dat").c_str());
    mkfifo(dir.file("stats.dat").c_str(), 0644);
    EXPECT_EQ(loadStatistics(), 0);
    // The values read from the four-byte file stay in place when the fifo is met.
    EXPECT_EQ(lifetimeStats.gamesWon, 2);
}
