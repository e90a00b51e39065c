// A recording of a session, as the simulator reads it before playing it back.
#include "platform/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Replay replay;
    std::string error;
    parseReplay(std::string((const char*)data, size), replay, error);
    return 0;
}
