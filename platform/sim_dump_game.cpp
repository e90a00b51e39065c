#include "platform/sim_json.h"

void dumpGameState(JsonOut&) {}
