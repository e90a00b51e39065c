/*
 * Tests the player's weapons: equipStep swapping in the weapon waiting for Y, attackStep's
 * frame-by-frame rhythm, ammunition and the booking of fist hits. It also covers the grenade
 * throw, the muzzle point on the 1280-pixel ring, and where firing smoke appears. The fixture puts
 * a standing player with fists at a known spot and empties the world lists. The attack helper
 * starts an attack and records, for each frame, how many smoke puffs were added and whether a
 * grenade was thrown.
 */
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/sim.h"
#include "shell/buttons.h"
#include "world/entities.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

struct WeaponFixture : ::testing::Test {
    void SetUp() override
    {
        simReset();
        playerX = 300.0;
        playerY = 223.0;
        playerFacing = 1;
        playerState = PlayerStanding;
        playerWeapon = 1;
        pendingWeapon = 0;
        weaponAmmo = 0;
        weaponAmmoFull = 1;
        punchLanded = 0;
        attackHeld = 0;
        usedOtherWeaponThisGame = 0;
        animPhase = 2.0;
        gameStats = GameStats{};
        clearWorldLists();
    }
    void TearDown() override
    {
        clearWorldLists();
        simReset();
    }

    // Starts an attack as B does and runs attack steps until it ends; returns the
    // frames the player spent in the attack state and what each frame created.
    struct Run {
        // Counts the frames after which the player is still attacking; the frame that ends the
        // attack is not counted.
        int framesInAttack = 0;
        std::string puffsPerFrame; // one digit a frame
        int grenadeFrame = 0;      // 1-based frame of the throw, 0 none
    };
    Run attack()
    {
        Run run;
        attackHeld = 1;
        actionTimer = -1.0;
        playerState = PlayerAttacking;
        punchLanded = 0;
        // Runs at most 20 frames, so an attack that never ends still finishes the loop.
        for (int frame = 1; frame <= 20 && playerState == PlayerAttacking; frame++) {
            size_t puffs = smokePuffs.size(), thrown = grenades.size();
            attackStep();
            // The count is written as one digit, which holds up to nine puffs a frame.
            run.puffsPerFrame += (char)('0' + (smokePuffs.size() - puffs));
            if (grenades.size() > thrown)
                run.grenadeFrame = frame;
            if (playerState == PlayerAttacking)
                run.framesInAttack++;
        }
        return run;
    }
};

} // namespace

TEST_F(WeaponFixture, YTakesThePendingWeaponWithFullAmmunition)
{
    struct Case { int pending; int ammo; };
    // Each weapon number arrives with its full load: 750 for the minigun, 30 shotgun shells, 500
    // flamethrower units and 10 grenades.
    const Case cases[] = {{2, 750}, {3, 30}, {4, 500}, {5, 10}};
    for (const Case& c : cases) {
        playerWeapon = 2;
        weaponAmmo = 300; // a half-used minigun is given up with what is left in it
        weaponAmmoFull = 750;
        pendingWeapon = c.pending;
        simSetHeld(1u << ButtonY);
        equipStep();
        EXPECT_EQ(playerWeapon, c.pending);
        EXPECT_EQ(pendingWeapon, 0);
        EXPECT_EQ(weaponAmmo, c.ammo) << c.pending;
        EXPECT_EQ(weaponAmmoFull, c.ammo) << c.pending;
        // Holding Y on does nothing more.
        weaponAmmo = 1;
        equipStep();
        EXPECT_EQ(weaponAmmo, 1);
    }

    // Without Y held, the pending weapon waits and the fists stay in hand.
    pendingWeapon = 4;
    playerWeapon = 1;
    simSetHeld(0);
    equipStep();
    EXPECT_EQ(playerWeapon, 1);
    EXPECT_EQ(pendingWeapon, 4);
}

TEST_F(WeaponFixture, RhythmsAndAmmunition)
{
    struct Case {
        const char* what;
        int weapon, ammo;
        int framesInAttack;
        const char* puffs;
        int grenadeFrame;
        int ammoLeft, weaponAfter, attackHeldAfter, usedOther;
    };
    // The fields after the rhythm are the ammunition left, the weapon in hand, and attackHeld and
    // usedOtherWeaponThisGame afterwards. The minigun, for one, runs eight frames and uses 8
    // rounds, leaving 742, and it ends with attackHeld cleared, while fists and shotgun leave it
    // set.
    const Case cases[] = {
        {"fists swing for three frames", 1, 0, 3, "0000", 0, 0, 1, 1, 0},
        {"shotgun: seven frames, two puffs with the shot in the second", 3, 30, 7, "02000000", 0, 29, 3, 1, 1},
        {"minigun: a bullet and a puff every frame for eight", 2, 750, 7, "11111111", 0, 742, 2, 0, 1},
        {"flamethrower: a unit every frame for eight", 4, 500, 7, "00000000", 0, 492, 4, 0, 1},
        {"grenade: thrown in the fourth frame", 5, 10, 3, "0000", 4, 9, 5, 1, 1},
        {"the last shell fires and drops to fists", 3, 1, 1, "02", 0, 0, 1, 1, 1},
        {"the last bullet fires and drops to fists", 2, 1, 0, "1", 0, 0, 1, 0, 1},
        {"the last grenade still flies", 5, 1, 3, "0000", 4, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        playerWeapon = c.weapon;
        weaponAmmo = c.ammo;
        usedOtherWeaponThisGame = 0;
        clearWorldLists();
        Run run = attack();
        EXPECT_EQ(run.framesInAttack, c.framesInAttack) << c.what;
        EXPECT_EQ(run.puffsPerFrame, c.puffs) << c.what;
        EXPECT_EQ(run.grenadeFrame, c.grenadeFrame) << c.what;
        EXPECT_EQ(weaponAmmo, c.ammoLeft) << c.what;
        EXPECT_EQ(playerWeapon, c.weaponAfter) << c.what;
        EXPECT_EQ(attackHeld, c.attackHeldAfter) << c.what;
        EXPECT_EQ(usedOtherWeaponThisGame, c.usedOther) << c.what;
        EXPECT_EQ(playerState, PlayerStanding) << c.what;
        // SetUp leaves animPhase at 2, so the zero shows that each attack resets it.
        EXPECT_EQ(animPhase, 0.0) << c.what;
    }
}

TEST_F(WeaponFixture, FistsBookOneHitOrMissPerSwing)
{
    struct Case { int weapon, ammo, landed; double hits, misses; };
    const Case cases[] = {
        {1, 0, 0, 0.0, 1.0},
        {1, 0, 1, 1.0, 0.0},
        // A minigun running dry after the third frame leaves fists in hand, which book.
        {2, 4, 0, 0.0, 1.0},
        // Running dry before that ends the attack before anything is booked.
        {4, 2, 0, 0.0, 0.0},
        {3, 5, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        gameStats = GameStats{};
        playerWeapon = c.weapon;
        weaponAmmo = c.ammo;
        attackHeld = 1;
        actionTimer = -1.0;
        playerState = PlayerAttacking;
        punchLanded = c.landed;
        // attackStep is run directly rather than through attack, so punchLanded keeps the case's
        // value.
        for (int frame = 0; frame < 20 && playerState == PlayerAttacking; frame++)
            attackStep();
        EXPECT_EQ(gameStats.hitsWeapon1, c.hits) << c.weapon << "/" << c.ammo;
        EXPECT_EQ(gameStats.missesWeapon1, c.misses) << c.weapon << "/" << c.ammo;
    }
}

TEST_F(WeaponFixture, GrenadeLeavesFromAboveTheHandInTheFacingDirection)
{
    for (int facing : {1, 0}) {
        clearWorldLists();
        playerFacing = facing;
        playerWeapon = 5;
        weaponAmmo = 3;
        playerX = 77.5;
        playerY = 191.0;
        attack();
        ASSERT_EQ(grenades.size(), 1u);
        const Grenade& g = grenades[0];
        EXPECT_EQ(g.x, 77.5);
        // The grenade leaves 20 px above playerY, so 191 - 20 = 171. It moves 6 px a tick forward
        // and 8 px a tick up.
        EXPECT_EQ(g.y, 171.0);
        EXPECT_EQ(g.vx, facing ? 6.0 : -6.0);
        EXPECT_EQ(g.vy, -8.0);
        EXPECT_EQ(g.thrownByPlayer, 1);
        EXPECT_EQ(g.fuseState, 1);
    }
}

TEST_F(WeaponFixture, MuzzlePointWrapsOntoTheRing)
{
    // muzzleX is x + 15 facing right or x - 15 facing left, rounded down and wrapped onto 0 to
    // 1279. For example, 5 facing left gives -10, hence 1270; 14.9 facing left gives -0.1, rounded
    // down to -1, hence 1279; and 1280 facing right gives 1295, hence 15.
    struct Case { double x; int facing; int want; };
    const Case cases[] = {
        {5.0, 0, 1270}, {5.0, 1, 20}, {14.9, 0, 1279}, {15.0, 0, 0}, {1270.0, 1, 5},
        {1264.9, 1, 1279}, {1265.0, 1, 0}, {1280.0, 1, 15}, {1280.0, 0, 1265}, {640.7, 1, 655},
    };
    for (const Case& c : cases) {
        playerX = c.x;
        playerFacing = c.facing;
        EXPECT_EQ(muzzleX(), c.want) << c.x << " facing " << c.facing;
    }
}

TEST_F(WeaponFixture, SmokeOffsetsAreDrawnXFirst)
{
    playerX = 5.0;
    playerY = 100.7;
    playerFacing = 0;
    playerWeapon = 2;
    weaponAmmo = 10;
    actionTimer = 3.0;
    playerState = PlayerAttacking;
    // Reseeding with the same value makes attackStep draw the two numbers read here: the first for
    // the x offset and the second for the y offset.
    std::srand(4242);
    int first = std::rand(), second = std::rand();
    std::srand(4242);
    attackStep();
    ASSERT_EQ(smokePuffs.size(), 1u);
    // Facing left from x 5, the muzzle is at 1270, and the puff lands 0 to 3 px to the right of
    // it.
    EXPECT_EQ(smokePuffs[0].x, 1270 + first % 4);
    // playerY 100.7 counts as 100; the puff is then placed 0 to 5 px down and 15 px up.
    EXPECT_EQ(smokePuffs[0].y, 100 + second % 6 - 15);
    EXPECT_EQ(smokePuffs[0].frame, -1.0);
}
