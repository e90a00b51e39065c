#pragma once
// Per-game and lifetime statistics, and "stats.dat".

#include <cstdint>
#include <string>

// In the file the record is 164 bytes with no padding (the console's compiler laid the
// doubles on 4-byte boundaries). In memory the doubles keep their natural alignment, so
// that plain references to them stay sound; the file is read and written field by field.
struct GameStats {
    int32_t gamesWon;
    int32_t fullHealthWins;
    int32_t captiveFullHealthWins;
    int32_t gamesLost;
    int32_t noJumpWins;
    int32_t firstWeaponOnlyWins;
    int32_t killsWeapon1;
    int32_t killsWeapon2;
    int32_t killsWeapon3;
    int32_t killsWeapon4;
    int32_t killsWeapon5;
    double hitsWeapon1;
    double hitsWeapon2;
    double hitsWeapon3;
    double hitsWeapon4;
    double hitsWeapon5;
    double missesWeapon1;
    double missesWeapon2;
    double missesWeapon3;
    double missesWeapon4;
    double missesWeapon5;
    double accuracyWeapon1;
    double accuracyWeapon2;
    double accuracyWeapon3;
    double accuracyWeapon4;
    double accuracyWeapon5;
};

const int statsFileSize = 164;

extern GameStats gameStats;
extern GameStats lifetimeStats;

void addGameToLifetimeStats();
int loadStatistics();
void saveStatistics();
std::string statisticsPath();

// The file's bytes: integers little-endian, doubles high word first, each word
// little-endian. Decoding a short buffer fills only the leading fields it covers,
// byte for byte, as a short file does.
void encodeStats(const GameStats& stats, unsigned char out[statsFileSize]);
void decodeStats(const unsigned char* in, int size, GameStats& stats);

// Fields by name and address, for the summary, the dump and the tests.
struct StatsField { const char* name; bool isDouble; int offset; };
extern const StatsField statsFields[26];
// Fields by index, in file order.
int32_t statsInt(const GameStats& stats, int index);
double statsDouble(const GameStats& stats, int index);
void setStatsInt(GameStats& stats, int index, int32_t value);
void setStatsDouble(GameStats& stats, int index, double value);
