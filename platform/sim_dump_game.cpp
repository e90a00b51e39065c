/*
 * Adds the player's movement, weapon, power and end-of-game variables to the state dump. It then
 * adds a nested level object holding moonX and the level's five tile grids, each written column by
 * column as an array of eight-entry arrays.
 */
#include "platform/sim_json.h"

#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "world/world_pass.h"

namespace {

// Columns is taken from the array's own size, so each grid gives one inner array per column,
// listing that column's eight rows in order.
template <int Columns> void dumpGrid(JsonOut& out, const char* name, const int32_t (&grid)[Columns][8])
{
    out.key(name);
    out.beginArray();
    for (int col = 0; col < Columns; col++) {
        out.beginArray();
        for (int r = 0; r < 8; r++)
            out.value((int64_t)grid[col][r]);
        out.endArray();
    }
    out.endArray();
}

} // namespace

void dumpGameState(JsonOut& out)
{
    out.field("playerX", playerX);
    out.field("playerY", playerY);
    out.field("playerVX", playerVX);
    out.field("playerVY", playerVY);
    out.field("playerState", playerState);
    out.field("playerFacing", playerFacing);
    out.field("playerHealth", playerHealth);
    out.field("animPhase", animPhase);
    out.field("actionTimer", actionTimer);
    out.field("fallRow", fallRow);
    out.field("attackHeld", attackHeld);
    out.field("startReleased", startReleased);
    out.field("playerWeapon", playerWeapon);
    out.field("pendingWeapon", pendingWeapon);
    out.field("weaponAmmo", weaponAmmo);
    out.field("weaponAmmoFull", weaponAmmoFull);
    out.field("punchLanded", punchLanded);
    out.field("usedOtherWeaponThisGame", usedOtherWeaponThisGame);
    out.field("jumpedThisGame", jumpedThisGame);
    out.field("powerActive", powerActive);
    // These casts make the field template take int64_t, so the values are written as integers by
    // value(int64_t).
    out.field("powerActiveSince", (int64_t)powerActiveSince);
    out.field("powerMeter", (int64_t)powerMeter);
    out.field("endState", endState);
    out.field("endStateSince", (int64_t)endStateSince);

    out.key("level");
    out.beginObject();
    out.field("moonX", level.moonX);
    dumpGrid(out, "farGrid", level.farGrid);
    dumpGrid(out, "nearGrid", level.nearGrid);
    dumpGrid(out, "mapGrid", level.mapGrid);
    dumpGrid(out, "frontGrid", level.frontGrid);
    dumpGrid(out, "solidGrid", level.solidGrid);
    out.endObject();
}
