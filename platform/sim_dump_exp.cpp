#include "platform/sim_json.h"

void dumpAchievementState(JsonOut&) {}
