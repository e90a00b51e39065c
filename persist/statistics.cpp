/*
 * Keeps per-game and lifetime tallies of wins, losses and per-weapon kills, hits, misses and
 * accuracy, and stores the lifetime set in a fixed binary file. A table of field kinds and offsets
 * drives every access, so encoding, decoding and summing walk the record by index.
 * addGameToLifetimeStats folds gameStats into lifetimeStats for saveStatistics to write, and
 * loadStatistics reads the file back into lifetimeStats.
 */
#include "persist/statistics.h"

#include "achievements/exp.h"
#include "persist/atomic_file.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

GameStats gameStats;
GameStats lifetimeStats;

#define STATS_FIELD(name, isDouble) {#name, isDouble, (int)offsetof(GameStats, name)}
// The table order is the file order and fixes the indices used below: 0 to 10 are integers, then
// hits at 11 to 15, misses at 16 to 20 and accuracy at 21 to 25.
const StatsField statsFields[26] = {
    STATS_FIELD(gamesWon, false), STATS_FIELD(fullHealthWins, false),
    STATS_FIELD(captiveFullHealthWins, false), STATS_FIELD(gamesLost, false),
    STATS_FIELD(noJumpWins, false), STATS_FIELD(firstWeaponOnlyWins, false),
    STATS_FIELD(killsWeapon1, false), STATS_FIELD(killsWeapon2, false),
    STATS_FIELD(killsWeapon3, false), STATS_FIELD(killsWeapon4, false),
    STATS_FIELD(killsWeapon5, false),
    STATS_FIELD(hitsWeapon1, true), STATS_FIELD(hitsWeapon2, true), STATS_FIELD(hitsWeapon3, true),
    STATS_FIELD(hitsWeapon4, true), STATS_FIELD(hitsWeapon5, true),
    STATS_FIELD(missesWeapon1, true), STATS_FIELD(missesWeapon2, true),
    STATS_FIELD(missesWeapon3, true), STATS_FIELD(missesWeapon4, true),
    STATS_FIELD(missesWeapon5, true),
    STATS_FIELD(accuracyWeapon1, true), STATS_FIELD(accuracyWeapon2, true),
    STATS_FIELD(accuracyWeapon3, true), STATS_FIELD(accuracyWeapon4, true),
    STATS_FIELD(accuracyWeapon5, true),
};
#undef STATS_FIELD

int32_t statsInt(const GameStats& stats, int index)
{
    int32_t value;
    // Copying bytes at the field's offset reaches it by index alone. The index must be 0 to 25 and
    // name a field of the size copied.
    std::memcpy(&value, reinterpret_cast<const char*>(&stats) + statsFields[index].offset, 4);
    return value;
}

double statsDouble(const GameStats& stats, int index)
{
    double value;
    std::memcpy(&value, reinterpret_cast<const char*>(&stats) + statsFields[index].offset, 8);
    return value;
}

void setStatsInt(GameStats& stats, int index, int32_t value)
{
    std::memcpy(reinterpret_cast<char*>(&stats) + statsFields[index].offset, &value, 4);
}

void setStatsDouble(GameStats& stats, int index, double value)
{
    std::memcpy(reinterpret_cast<char*>(&stats) + statsFields[index].offset, &value, 8);
}

namespace {

void putWord(unsigned char* out, uint32_t word)
{
    // Bytes go low first whatever the host's order, and getWord reads them back the same way.
    for (int i = 0; i < 4; i++)
        out[i] = (unsigned char)(word >> (8 * i));
}

uint32_t getWord(const unsigned char* in)
{
    return (uint32_t)in[0] | (uint32_t)in[1] << 8 | (uint32_t)in[2] << 16 | (uint32_t)in[3] << 24;
}

} // namespace

// The file is laid out as the console held the record in memory: integers in 4 bytes,
// then the doubles with the word holding the sign and exponent first.
void encodeStats(const GameStats& stats, unsigned char out[statsFileSize])
{
    int offset = 0;
    for (int i = 0; i < 26; i++) {
        if (!statsFields[i].isDouble) {
            putWord(out + offset, (uint32_t)statsInt(stats, i));
            offset += 4;
        } else {
            double value = statsDouble(stats, i);
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            // A double is stored high word first, each word low byte first, so 1.0 gives 00 00 F0
            // 3F and then four zeros. The whole record is 11*4 + 15*8 = 164 bytes.
            putWord(out + offset, (uint32_t)(bits >> 32));
            putWord(out + offset + 4, (uint32_t)bits);
            offset += 8;
        }
    }
}

void decodeStats(const unsigned char* in, int size, GameStats& stats)
{
    unsigned char full[statsFileSize];
    // The buffer starts out holding the current values, so a short file replaces only the fields
    // it covers: 44 bytes replace the integers and leave the doubles alone. A size of zero or less
    // changes nothing.
    encodeStats(stats, full);
    if (size > statsFileSize)
        size = statsFileSize;
    if (size > 0)
        std::memcpy(full, in, (size_t)size);
    int offset = 0;
    for (int i = 0; i < 26; i++) {
        if (!statsFields[i].isDouble) {
            setStatsInt(stats, i, (int32_t)getWord(full + offset));
            offset += 4;
        } else {
            uint64_t bits = (uint64_t)getWord(full + offset) << 32 | getWord(full + offset + 4);
            double value;
            std::memcpy(&value, &bits, 8);
            setStatsDouble(stats, i, value);
            offset += 8;
        }
    }
}

std::string statisticsPath()
{
    const char* saves = expSavesDirectory();
    // The saves directory is prefixed as it stands, so it must end in a separator. When it is null
    // or empty, the file is in the working directory.
    if (saves && *saves)
        return std::string(saves) + "stats.dat";
    return "stats.dat";
}

void addGameToLifetimeStats()
{
    for (int i = 0; i < 11; i++)
        setStatsInt(lifetimeStats, i, (int32_t)((uint32_t)statsInt(lifetimeStats, i) +
                                                (uint32_t)statsInt(gameStats, i)));
    for (int i = 11; i < 21; i++)
        setStatsDouble(lifetimeStats, i, statsDouble(lifetimeStats, i) + statsDouble(gameStats, i));
    for (int w = 0; w < 5; w++) {
        // Accuracy comes from lifetime totals, so 3 hits and 1 miss give 75. A weapon never fired
        // keeps its previous figure.
        double hits = statsDouble(lifetimeStats, 11 + w);
        double sum = hits + statsDouble(lifetimeStats, 16 + w);
        if (sum != 0.0)
            setStatsDouble(lifetimeStats, 21 + w, hits * 100.0 / sum);
    }
}

int loadStatistics()
{
    // A pipe or a directory in its place reads as no file, rather than stalling the game.
    FILE* file = openFileForReading(statisticsPath());
    // 0 means no file. Any opened file counts as 1, even an empty or short one.
    if (!file)
        return 0;
    unsigned char bytes[statsFileSize];
    size_t got = std::fread(bytes, 1, statsFileSize, file);
    std::fclose(file);
    decodeStats(bytes, (int)got, lifetimeStats);
    return 1;
}

void saveStatistics()
{
    unsigned char bytes[statsFileSize];
    encodeStats(lifetimeStats, bytes);
    // The rewrite goes through a temporary file, so a failed save leaves the previous stats.dat as
    // it was; the outcome is not reported.
    writeFileAtomically(statisticsPath(), bytes, statsFileSize);
}
