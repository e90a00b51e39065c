/*
 * Adds the achievement overlay's queue of notices to the state dump, as an array with one object
 * per notice in queue order.
 */
#include "platform/sim_json.h"

#include "achievements/exp.h"

void dumpAchievementState(JsonOut& out)
{
    out.key("overlayQueue");
    out.beginArray();
    for (const Notice& n : overlayQueue) {
        out.beginObject();
        out.field("id", (int)n.id);
        out.field("points", (int)n.points);
        out.field("title", n.title);
        out.field("line1", n.line1);
        out.field("line2", n.line2);
        out.field("startTicks", (unsigned)n.startTicks);
        out.endObject();
    }
    out.endArray();
}
