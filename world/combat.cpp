// The fighting half of an enemy's update: its weapon, the Brute's stomp, the player's
// blows on it, its death, the captive's own rules and the grenade blasts.

#include "world/entities.h"
#include "world/world_pass.h"

#include "achievements/exp.h"
#include "assets/assets.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/platform.h"

#include <cmath>
#include <cstdlib>

// Each random offset is drawn in its own statement: x before y, as a replay needs.
static void bloodSmallSpread(int px, int py)
{
    // X lands in px-8..px+7 and y in py-24..py-9.
    int x = px + std::rand() % 16 - 8;
    int y = py + std::rand() % 16 - 24;
    bloodDrops.push_back(BloodDrop(x, y));
}

static void bloodWideSpread(int px, int py)
{
    // X spans px-12..px+11 and y py-32..py-1.
    int x = px + std::rand() % 24 - 12;
    int y = py + std::rand() % 32 - 32;
    bloodDrops.push_back(BloodDrop(x, y));
}

static void hitSmoke(int px, int py)
{
    int x = px + std::rand() % 24 - 12;
    int y = py + std::rand() % 24 - 32;
    smokePuffs.push_back(SmokePuff(x, y));
}

void addMuzzleSmoke(int px, int py, int facing)
{
    // Facing 1 puts the puff at px+4..px+19; facing 0 puts it at px-20..px-5.
    int x = px + std::rand() % 16 + (facing == 1 ? 4 : -20);
    int y = py + std::rand() % 16 - 24;
    smokePuffs.push_back(SmokePuff(x, y));
}

static void flameSmoke(int px, int py, int facing)
{
    // The column is drawn once, so all three puffs stack in one column at different heights:
    // px+12..px+75 when facing 1, px-76..px-13 otherwise.
    int x0 = px + std::rand() % 64 + (facing == 1 ? 12 : -76);
    for (int i = 0; i < 3; i++) {
        int y = py + std::rand() % 16 - 24;
        smokePuffs.push_back(SmokePuff(x0, y));
    }
}

static void bloodAtPlayer(void (*pattern)(int, int), int count)
{
    for (int i = 0; i < count; i++)
        pattern((int)playerX, (int)playerY);
}

static void bloodAt(const Enemy& e, void (*pattern)(int, int), int count)
{
    for (int i = 0; i < count; i++)
        pattern((int)e.x, (int)e.y);
}

static void hurtPlayer(int points)
{
    // While the power is active the blow does nothing; nothing here stops health from going below
    // zero, so the callers clamp it.
    if (powerActive != 1)
        playerHealth -= points;
}

static bool facesPlayer(const Enemy& e)
{
    // Compares the enemy's facing with the shorter way round the ring to the player.
    return e.facing == directionTo(e.x, playerX);
}

// Only the Brute can reach the captive, and it always goes for the first one listed.
static int firstCaptiveIndex()
{
    for (size_t i = 0; i < enemies.size(); i++)
        if (enemies[i].kind == Captive)
            return (int)i;
    // -1 when no captive is in the list; both callers then leave the captive alone.
    return -1;
}

static void bruteHitsCaptive(const Enemy& brute)
{
    int c = firstCaptiveIndex();
    if (c < 0)
        return;
    Enemy& captive = enemies[c];
    // The same 34-pixel box and facing test as the Brute's punch on the player, now measured
    // against the captive.
    if (wrappedDistanceX(brute.x, captive.x) <= 34 && distanceY(brute.y, captive.y) <= 34
        && brute.facing == directionTo(brute.x, captive.x)) {
        captive.health -= 10;
        captive.vy = -8.0;
        captive.vx = brute.facing == 1 ? 4.0 : -4.0;
    }
}

// Runs on every tick an enemy is Attacking, after update has added 1 to stateTimer.
void enemyWeaponStep(Enemy& e)
{
    int dx = wrappedDistanceX(e.x, playerX);
    int dy = distanceY(e.y, playerY);
    bool playerPunching = playerState == PlayerAttacking && playerWeapon == 1;

    switch (e.weapon) {
    case 1:
        // The fist lands once: stateTimer enters Attacking at 0 and is counted to 1, 2 and 3 while
        // waiting, then strikes at 4 and the enemy goes Idle.
        if (e.stateTimer <= 3.0)
            break;
        e.state = Idle;
        if (e.kind == Brute) {
            if (!playerPunching && dy <= 34 && dx <= 34 && facesPlayer(e)) {
                hurtPlayer(10);
                bloodAtPlayer(bloodSmallSpread, 3);
                playerVY = -8.0;
                // DirectionTo returning 1 means the player lies on the enemy's increasing side, so
                // the push carries the player away from the Brute.
                playerVX = directionTo(e.x, playerX) == 1 ? 4.0 : -4.0;
                playSound(punchSound);
            }
            // Runs even when the player blocked or was out of reach.
            bruteHitsCaptive(e);
        } else {
            // Two fists meeting cancel out; the swing is still heard.
            if (!playerPunching && dy <= 24 && dx > 13 && dx <= 34 && facesPlayer(e)) {
                hurtPlayer(2);
                bloodAtPlayer(bloodSmallSpread, 1);
            }
            playSound(shieldSound);
        }
        break;
    case 2:
        if (dy <= 19 && dx <= 139 && facesPlayer(e)) {
            hurtPlayer(1);
            bloodAtPlayer(bloodWideSpread, 1);
        }
        // Each of the three tries succeeds 1 time in 4, so a tick gives 0 to 3 puffs.
        for (int i = 0; i < 3; i++)
            if ((std::rand() & 3) == 0)
                addMuzzleSmoke((int)e.x, (int)e.y, e.facing);
        // A 1-in-30 chance each tick ends the burst, so bursts last about 30 ticks on average.
        if (std::rand() % 30 == 0)
            e.state = Idle;
        playSound(minigunSound);
        break;
    case 3:
        // One blast per attack, because the state drops to Idle on the same tick.
        e.state = Idle;
        if (dy <= 14 && dx <= 95 && facesPlayer(e)) {
            hurtPlayer(5);
            bloodAtPlayer(bloodWideSpread, 3);
        }
        addMuzzleSmoke((int)e.x, (int)e.y, e.facing);
        playSound(shotgunSound);
        break;
    case 4:
        if (dy <= 17 && dx <= 63 && facesPlayer(e)) {
            hurtPlayer(2);
            bloodAtPlayer(bloodWideSpread, 3);
            // Smoke rises only on a hit, 1 tick in 3.
            if (std::rand() % 3 == 0)
                flameSmoke((int)e.x, (int)e.y, e.facing);
        }
        if (std::rand() % 20 == 0)
            e.state = Idle;
        playSound(flameSound);
        break;
    case 5: {
        Grenade g;
        g.x = e.x;
        g.y = e.y - 12.0;
        g.vy = -8.0;
        g.vx = e.facing == 1 ? 8.0 : -8.0;
        // Marked as an enemy throw, so grenadeBlastsOn books no kill and explode books no hit or
        // miss for it.
        g.thrownByPlayer = 0;
        grenades.push_back(g);
        e.state = Idle;
        break;
    }
    default:
        break;
    }

    // The weapons above can take health below zero through hurtPlayer.
    if (playerHealth < 0)
        playerHealth = 0;
}

// Reached when a jumping Brute lands.
void bruteStomp(Enemy& brute)
{
    int dx = wrappedDistanceX(brute.x, playerX);
    int dy = distanceY(brute.y, playerY);
    // A player in the air is not caught by the stomp.
    if (dx <= 63 && dy <= 32 && playerOnGround()) {
        // The player is bounced even while the power is active; only the damage is skipped.
        playerVY = -8.0;
        if (powerActive != 1) {
            playerHealth = playerHealth - 10 > 0 ? playerHealth - 10 : 0;
            bloodAtPlayer(bloodSmallSpread, 3);
        }
    }
    playSound(bigjumpSound);

    int c = firstCaptiveIndex();
    if (c < 0)
        return;
    Enemy& captive = enemies[c];
    // The captive needs no ground test and gets no sideways push.
    if (wrappedDistanceX(captive.x, brute.x) <= 63 && distanceY(captive.y, brute.y) <= 32) {
        captive.health -= 10;
        captive.vy = -8.0;
        bloodAt(captive, bloodSmallSpread, 3);
    }
}

void playerAttackOn(Enemy& e)
{
    if (playerState != PlayerAttacking || e.kind == Captive || e.state == Dying || e.state == Removed)
        return;
    int dx = wrappedDistanceX(e.x, playerX);
    int dy = distanceY(e.y, playerY);
    int dir = directionTo(e.x, playerX);
    // True when the player faces the enemy; dir 1 means the player is on the enemy's increasing
    // side, so the player must face 0.
    bool inFront = (dir == 0 && playerFacing == 1) || (dir == 1 && playerFacing == 0);

    switch (playerWeapon) {
    case 1:
        if (e.kind == Brute) {
            // The Brute is twice as tall and wide: a blow reaches it from behind too,
            // and anywhere along its height.
            if (((inFront && dx <= 47) || (!inFront && dx <= 23))
                && e.y + 24.0 > playerY && playerY > e.y - 56.0) {
                e.health -= 20;
                bloodAt(e, bloodWideSpread, 3);
                punchLanded = 1;
            }
        } else if (inFront && dx > 8 && dx <= 44 && dy <= 25) {
            e.health -= 50;
            bloodAt(e, bloodWideSpread, 3);
            punchLanded = 1;
        }
        break;
    case 2:
        // Only the nearest enemy in line takes the bullet; the world pass deals it once
        // every enemy has been looked at.
        if (inFront && dy <= 14 && dx < nearestTargetDistance) {
            nearestTargetDistance = dx;
            nearestTargetIndex = currentEnemyIndex;
        }
        break;
    case 3:
        // Only the start of the player's shot, while actionTimer is below 2, can hit.
        if (actionTimer < 2.0 && inFront && dx <= 79 && dy <= 32) {
            e.health -= 50;
            e.vy = -4.0;
            // dir 0 means the player is on the enemy's decreasing side, so +6 throws the enemy
            // away from the player.
            e.vx = dir == 0 ? 6.0 : -6.0;
            bloodAt(e, bloodWideSpread, 3);
            // settlePlayerWeapon reads this flag to book a hit or a miss.
            shotgunHit = 1;
        }
        break;
    case 4:
        if (inFront && dx <= 63 && dy <= 23) {
            e.health -= 20;
            bloodAt(e, bloodWideSpread, 1);
            for (int i = 0; i < 3; i++)
                hitSmoke((int)e.x, (int)e.y);
            flameHit = 1;
        }
        break;
    default:
        break;
    }
}

void deathCheck(Enemy& e)
{
    // Only the first tick at zero health or less counts; the state becomes Dying below. Minigun
    // damage is applied after the enemy pass, so that target's death is found on the next tick.
    if (e.health > 0 || e.state == Dying || e.state == Removed)
        return;

    // Whatever dealt the blow, the kill goes to the weapon in hand; grenade kills are
    // booked by the blast alone.
    switch (playerWeapon) {
    case 1: gameStats.killsWeapon1 += 1; break;
    case 2: gameStats.killsWeapon2 += 1; break;
    case 3: gameStats.killsWeapon3 += 1; break;
    case 4: gameStats.killsWeapon4 += 1; break;
    default: break;
    }
    playSound(shoutSound);
    e.health = 0;
    e.state = Dying;
    // Update adds 0.1 per tick and removes the body once the timer passes 4.0, about forty ticks
    // later.
    e.stateTimer = 0;
    e.vy = -8.0;

    if (e.kind != Captive) {
        // From 98 the meter reaches 100 and signals; from 99 it reaches 101 and is set back to
        // 100. A full meter stays full until the rescue spends it.
        if (powerMeter <= 99) {
            powerMeter += 2;
            if (powerMeter > 99) {
                powerMeter = 100;
                queueNotice(34);
                playSound(powerSound);
            }
        }
    } else {
        if (endState == 1)
            expUnlock(17);
        endState = 2;
        endStateSince = platformTicks();
        queueNotice(30);
    }

    // Only kinds 2 to 5 drop a pickup, 1 time in 10. setKind gave them weapon number equal to
    // kind, so the pickup carries their own weapon.
    if (e.kind >= Gunner && e.kind <= Grenadier && std::rand() % 10 == 0) {
        WeaponPickup p;
        p.x = e.x;
        p.y = e.y;
        p.weaponType = e.kind;
        pickups.push_back(p);
    }
}

void captiveRules(Enemy& captive)
{
    int dx = wrappedDistanceX(captive.x, playerX);
    int dy = distanceY(captive.y, playerY);
    // Happens once. After this, spawnEnemies switches to its alarm spawns.
    if (captiveReached == 0 && dx <= 19 && dy <= 29) {
        captiveReached = 1;
        // A full meter is spent on the rescue, and only then.
        if (powerMeter > 99) {
            powerMeter = 0;
            powerActive = 1;
            powerActiveSince = platformTicks();
            queueNotice(35);
        }
        queueNotice(32);
        playSound(alarmSound);
    }
    // Gives the way from the player to the captive, the reverse of directionTo's answer; it is
    // refreshed every tick, even after the rescue.
    captiveDirection = 1 - directionTo(captive.x, playerX);
    captiveDistance = dx;
}

void grenadeBlastsOn(Enemy& e)
{
    for (size_t i = 0; i < grenades.size(); i++) {
        Grenade& g = grenades[i];
        // Only grenades whose fuse has fired count. worldPass explodes and removes them after the
        // enemy pass, so each blast reaches each enemy on one tick.
        if (g.fuseState != 2)
            continue;
        long long gx = wrappedDistanceX(e.x, g.x);
        long long gy = distanceY(e.y, g.y);
        // Straight-line distance, truncated: gx 30 and gy 45 give sqrt(2925) ≈ 54.08, so 54, which
        // is in reach.
        int d = (int)std::sqrt((double)(gx * gx + gy * gy));
        if (d > 54)
            continue;
        e.vy = -6.0;
        // A grenade on the enemy's increasing side pushes it toward decreasing x, away from the
        // blast.
        e.vx = directionTo(e.x, g.x) == 1 ? -8.0 : 8.0;
        e.health -= 50;
        // A kill is booked only when the blast takes health below zero, and only for a grenade the
        // player threw.
        if (e.health < 0) {
            e.health = 0;
            if (g.thrownByPlayer == 1)
                gameStats.killsWeapon5 += 1;
        }
        // Read by explode to book a hit or a miss for a player's throw.
        g.hitSomething = 1;
    }
}
