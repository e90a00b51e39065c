/*
 * Adds the world's variables to the state dump: the game start time, the captive and alarm values,
 * and the notice queue as an array of ids. It then adds one array per kind of entity. dumpList
 * walks a vector and hands each record to a per-kind writer. Enemies, grenades and pickups start
 * with their body physics members, while blood drops and smoke puffs give only position and frame.
 */
#include "platform/sim_json.h"

#include "world/entities.h"
#include "world/world_pass.h"

// Enemy, WeaponPickup and Grenade are each passed here as their BodyPhysics, so every one of their
// objects begins with these four members.
static void bodyFields(JsonOut& out, const BodyPhysics& body)
{
    out.field("accel", body.accel);
    out.field("gravity", body.gravity);
    out.field("maxSpeed", body.maxSpeed);
    out.field("maxFall", body.maxFall);
}

static void dumpEnemy(JsonOut& out, const Enemy& e)
{
    out.beginObject();
    bodyFields(out, e);
    out.field("x", e.x);
    out.field("y", e.y);
    out.field("vx", e.vx);
    out.field("vy", e.vy);
    out.field("animFrame", e.animFrame);
    out.field("stateTimer", e.stateTimer);
    out.field("landRow", e.landRow);
    out.field("health", e.health);
    out.field("facing", e.facing);
    out.field("state", e.state);
    out.field("aggression", e.aggression);
    out.field("weapon", e.weapon);
    out.field("kind", e.kind);
    out.endObject();
}

static void dumpPickup(JsonOut& out, const WeaponPickup& p)
{
    out.beginObject();
    bodyFields(out, p);
    out.field("x", p.x);
    out.field("y", p.y);
    out.field("vx", p.vx);
    out.field("vy", p.vy);
    out.field("landRow", p.landRow);
    out.field("alive", p.alive);
    out.field("weaponType", p.weaponType);
    out.field("spawnTicks", p.spawnTicks);
    out.endObject();
}

static void dumpGrenade(JsonOut& out, const Grenade& g)
{
    out.beginObject();
    bodyFields(out, g);
    out.field("x", g.x);
    out.field("y", g.y);
    out.field("vx", g.vx);
    out.field("vy", g.vy);
    out.field("landRow", g.landRow);
    out.field("fuseState", g.fuseState);
    out.field("thrownByPlayer", g.thrownByPlayer);
    out.field("hitSomething", g.hitSomething);
    out.field("thrownAt", g.thrownAt);
    out.endObject();
}

// One template serves both particle kinds, since only x, y and frame are written.
template <typename Particle> static void dumpParticle(JsonOut& out, const Particle& p)
{
    out.beginObject();
    out.field("x", p.x);
    out.field("y", p.y);
    out.field("frame", p.frame);
    out.endObject();
}

// The writer is a plain function pointer whose parameter type must match Record exactly, which is
// why each particle writer is named with its type argument at the call.
template <typename Record>
static void dumpList(JsonOut& out, const char* name, const std::vector<Record>& list,
                     void (*one)(JsonOut&, const Record&))
{
    out.key(name);
    out.beginArray();
    for (const Record& r : list)
        one(out, r);
    out.endArray();
}

void dumpWorldState(JsonOut& out)
{
    out.field("gameStartTicks", gameStartTicks);
    out.field("captiveSpawned", captiveSpawned);
    out.field("captiveReached", captiveReached);
    out.field("alarmSpawnCount", alarmSpawnCount);
    out.field("captiveDistance", captiveDistance);
    out.field("captiveDirection", captiveDirection);
    out.key("noticeQueue");
    out.beginArray();
    // Notice ids are written as bare integers in queue order.
    for (int32_t id : noticeQueue)
        out.value((int64_t)id);
    out.endArray();
    out.field("noticeShownAt", noticeShownAt);

    dumpList(out, "enemies", enemies, dumpEnemy);
    dumpList(out, "grenades", grenades, dumpGrenade);
    dumpList(out, "pickups", pickups, dumpPickup);
    dumpList(out, "bloodDrops", bloodDrops, dumpParticle<BloodDrop>);
    dumpList(out, "smokePuffs", smokePuffs, dumpParticle<SmokePuff>);
}
