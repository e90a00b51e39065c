#include "platform/sim_json.h"

void dumpWorldState(JsonOut&) {}
