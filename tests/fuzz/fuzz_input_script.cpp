// The simulator's input script.
#include "platform/sim.h"

#include <string>

// Only the parse runs; its entries and error are dropped, so a crash or a sanitizer report is the
// only failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<ScriptEntry> entries;
    std::string error;
    parseInputScript(std::string((const char*)data, size), entries, error);
    return 0;
}
