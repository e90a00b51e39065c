// "stats.dat" of any length and content, then the title's statistics rows.
#include "fuzz_support.h"
#include "persist/statistics.h"
#include "screens/stats_box.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("stats.dat", data, size);
    // The file is read from the working directory; libFuzzer's own paths are relative.
    static char home[4096];
    if (!home[0] && !getcwd(home, sizeof home))
        return 0;
    if (chdir(fuzzDirectory().c_str()) != 0)
        return 0;
    lifetimeStats = GameStats();
    loadStatistics();
    if (chdir(home) != 0)
        return 0;
    gameStats = GameStats();
    addGameToLifetimeStats();
    for (int row = 0; row < 16; row++) {
        char value[10];
        formatStatsValue(row, value, sizeof value);
    }
    return 0;
}
