// Grenades, weapon pickups, blood and smoke.

#include "world_test_support.h"

#include "shell/shell.h"
#include "test_support.h"

using LightBodies = WorldTest;

// A pickup lying still on the floor at x, made at tick 0.
static WeaponPickup restingPickup(double x, int weaponType, double y = 223.0)
{
    // Built field by field, because the constructor gives a fresh pickup a random kick and a
    // landRow of 7.
    WeaponPickup p;
    p.x = x;
    p.y = y;
    p.vx = 0;
    p.vy = 0;
    p.landRow = 6;
    p.weaponType = weaponType;
    p.spawnTicks = 0;
    return p;
}

TEST_F(LightBodies, APickupStartsWithARandomSidewaysKick)
{
    simTicks = 777;
    // Seeds, draws the kick the constructor will draw, then reseeds so the constructor draws the
    // same value, which lies between -8 and 7.
    std::srand(4);
    int expected = std::rand() % 16 - 8;
    std::srand(4);
    WeaponPickup p;
    EXPECT_EQ(p.vx, (double)expected);
    EXPECT_EQ(p.vy, -8.0);
    EXPECT_EQ(p.spawnTicks, 777u);
    EXPECT_EQ(p.alive, 1);
    EXPECT_EQ(p.landRow, 7);
    EXPECT_EQ(p.gravity, 0.8);
}

TEST_F(LightBodies, APickupCanBeTakenOnlyAfterItsFirstSecond)
{
    WeaponPickup p = restingPickup(640.0, 3);
    // Age is simTicks - spawnTicks: at 1000 the pickup still lies there, and at 1001 it is taken.
    simTicks = 1000;
    p.update();
    EXPECT_EQ(p.alive, 1);
    EXPECT_EQ(pendingWeapon, 0);
    simTicks = 1001;
    p.update();
    EXPECT_EQ(p.alive, 0);
    EXPECT_EQ(pendingWeapon, 3);

    // A second one replaces the weapon waiting for Y.
    WeaponPickup q = restingPickup(650.0, 5);
    // q also dates from tick 0, so at tick 1001 it is past its first second.
    q.update();
    EXPECT_EQ(pendingWeapon, 5);
}

TEST_F(LightBodies, APickupIsTakenWithinItsReach)
{
    struct Case { double x, playerY; bool taken; };
    const Case cases[] = {
        {671.0, 223.0, true}, {672.0, 223.0, false}, {609.0, 223.0, true}, {608.0, 223.0, false},
        {640.0, 194.0, true}, {640.0, 193.0, false},
    };
    // Pickups at 609 and 671 are taken and those at 608 and 672 are not, so the reach is 31 px
    // either side of 640. With the pickup at 640, playerY 194 is taken and 193 is not.
    simTicks = 1500;
    for (const Case& c : cases) {
        pendingWeapon = 0;
        playerY = c.playerY;
        WeaponPickup p = restingPickup(c.x, 2);
        p.update();
        EXPECT_EQ(p.alive == 0, c.taken) << c.x << " " << c.playerY;
        EXPECT_EQ(pendingWeapon, c.taken ? 2 : 0);
    }
}

TEST_F(LightBodies, APickupLeftAloneExpiresAfterFiveSeconds)
{
    WeaponPickup p = restingPickup(100.0, 4);
    // x 100 is out of reach, so the pickup only ages: it is alive at 5000 and gone at 5001 without
    // setting pendingWeapon.
    simTicks = 5000;
    p.update();
    EXPECT_EQ(p.alive, 1);
    simTicks = 5001;
    p.update();
    EXPECT_EQ(p.alive, 0);
    EXPECT_EQ(pendingWeapon, 0);
}

TEST_F(LightBodies, APickupBlinksFromItsThirdSecond)
{
    // The red picture faked at gunIcons[1] is the one weapon type 3 draws. It is sampled at screen
    // x 208 (700 - 640 + 148) and y 91.
    fakePicture(gunIcons[1], 32, 10, 255, 0, 0);
    WeaponPickup p = restingPickup(700.0, 3, 100.0);
    // From 3000 on, the icon is hidden from 3000 to 3200, from 4000 to 4150, and at 5000. It is
    // shown again at 3201, 3999 and 4201.
    struct Case { Uint32 age; bool shown; };
    const Case cases[] = {
        {0, true}, {2000, true}, {2999, true}, {3000, false}, {3200, false}, {3201, true},
        {3999, true}, {4000, false}, {4150, false}, {4201, true}, {5000, false},
    };
    for (const Case& c : cases) {
        useTestScreen();
        simTicks = c.age;
        p.draw();
        EXPECT_EQ(screenPixel(700 - 640 + 148, 100 - 9) == screenColour(255, 0, 0), c.shown) << c.age;
    }
    useTestScreen();
    simTicks = 0;
    p.weaponType = 1; // not a weapon that can lie about
    p.draw();
    EXPECT_EQ(screenPixel(700 - 640 + 148, 100 - 9), 0u);
}

TEST_F(LightBodies, ABodyHittingTheFloorBouncesAtHalfSpeedUntilTheReboundIsSlow)
{
    WeaponPickup p = restingPickup(100.0, 2, 215.0);
    p.vy = 8.0;
    std::vector<double> rebounds;
    for (int i = 0; i < 40; i++) {
        p.update();
        // Only ticks that leave the pickup on the floor and moving up are recorded as rebounds.
        if (p.y == 223.0 && p.vy < 0)
            rebounds.push_back(p.vy);
    }
    // 8 px a tick gives 4 back; the next impact (4.8 with that tick's gravity) gives 2.4;
    // the one after (3.2) would give 1.6, which is too slow to leave the ground.
    EXPECT_EQ(rebounds, (std::vector<double>{-4.0, -2.4}));
    EXPECT_EQ(p.vy, 0.0);
    EXPECT_EQ(p.y, 223.0);
}

TEST_F(LightBodies, SidewaysSpeedMeltsThenStopsAtOnce)
{
    Grenade g;
    g.x = 100.0;
    g.y = 223.0;
    g.landRow = 6;
    g.vx = 7.0;
    int ticks = 0;
    double last = 0;
    // Capped at 100 ticks, so a speed that never reaches zero still ends the loop.
    while (g.vx != 0.0 && ticks < 100) {
        last = g.vx;
        g.update();
        ticks++;
    }
    // The 29th update turns a speed between 0.7 and 1.0 straight into zero.
    EXPECT_EQ(ticks, 29);
    EXPECT_LE(last, 1.0);
    EXPECT_GT(last, 0.7);
}

TEST_F(LightBodies, AGrenadeFiresTwoSecondsAfterTheThrow)
{
    Grenade g;
    g.x = 100.0;
    g.y = 223.0;
    g.landRow = 6;
    // The fuse stays in state 1 at tick 2000 and moves to state 2 at 2001.
    simTicks = 2000;
    g.update();
    EXPECT_EQ(g.fuseState, 1);
    simTicks = 2001;
    g.update();
    EXPECT_EQ(g.fuseState, 2);
}

TEST_F(LightBodies, TheBlastReachesFiftyFourPixels)
{
    struct Case { double gx, gy; bool hit; double push; };
    const Case cases[] = {
        {640.0, 223.0, true, 8.0},      // right on the grenade: thrown right
        {586.0, 223.0, true, 8.0},      // 54 px to the grenade's right
        {585.0, 223.0, false, 0.0},
        {694.0, 223.0, true, -8.0},     // 54 px to the grenade's left
        {695.0, 223.0, false, 0.0},
        {602.0, 185.0, true, 8.0},      // 38 and 38: 53.7
        {601.0, 184.0, false, 0.0},     // 39 and 39: 55.2
        {640.0, 168.0, false, 0.0},     // 55 straight up
        {640.0, 169.9, true, 8.0},      // 53 after truncation
    };
    for (const Case& c : cases) {
        resetWorldForTest();
        Grenade g;
        g.x = c.gx;
        g.y = c.gy;
        g.fuseState = 2;
        g.explode();
        SCOPED_TRACE(testing::Message() << c.gx << "," << c.gy);
        // A hit costs 20 health and throws the player away from the grenade at 8 px a tick and up
        // at 6 px a tick. A grenade at the player's own x throws him right.
        EXPECT_EQ(playerHealth, c.hit ? 80 : 100);
        EXPECT_EQ(playerVX, c.push);
        EXPECT_EQ(playerVY, c.hit ? -6.0 : 0.0);
    }
}

TEST_F(LightBodies, TheBlastOnAProtectedPlayerOnlyThrowsHim)
{
    powerActive = 1;
    Grenade g;
    g.x = 650.0;
    g.y = 223.0;
    g.explode();
    // powerActive spares the health but not the push: the grenade at 650 throws him left.
    EXPECT_EQ(playerHealth, 100);
    EXPECT_EQ(playerVX, -8.0);
    EXPECT_EQ(playerVY, -6.0);

    powerActive = 0;
    playerHealth = 15;
    g.explode();
    // 15 health less the 20 of a hit stops at 0.
    EXPECT_EQ(playerHealth, 0);
}

TEST_F(LightBodies, OnlyThePlayersGrenadesAreBooked)
{
    Grenade enemys;
    enemys.x = 100.0;
    enemys.explode();
    Grenade missed;
    missed.x = 100.0;
    missed.thrownByPlayer = 1;
    missed.explode();
    Grenade hit = missed;
    hit.hitSomething = 1;
    hit.explode();
    hit.explode();
    EXPECT_EQ(gameStats.missesWeapon5, 1.0);
    // The enemy's grenade books nothing, and the player's missed grenade books a miss. Each
    // explode of the grenade that hit books a hit, hence 2.
    EXPECT_EQ(gameStats.hitsWeapon5, 2.0);
}

TEST_F(LightBodies, ExplosionSmokeStaysOnTheRing)
{
    bool left = false, right = false;
    // Grenades at x 10 to 29 scatter 15 puffs each, all within 0 to 1279 and y 40 to 135. The test
    // needs some puffs wrapped past 0 to above 1200 and some below 80.
    for (int i = 0; i < 20; i++) {
        smokePuffs.clear();
        Grenade g;
        g.x = 10.0 + i;
        g.y = 100.0;
        g.explode();
        ASSERT_EQ(smokePuffs.size(), 15u);
        for (const SmokePuff& s : smokePuffs) {
            ASSERT_GE(s.x, 0.0);
            ASSERT_LT(s.x, 1280.0);
            ASSERT_GE(s.y, 40.0);
            ASSERT_LE(s.y, 135.0);
            EXPECT_EQ(s.frame, -1.0);
            left |= s.x > 1200;
            right |= s.x < 80;
        }
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(LightBodies, TheFuseSoundsOneTickBeforeTheBlast)
{
    stopSpawning();
    Grenade g;
    g.x = 650.0;
    g.y = 223.0;
    g.landRow = 6;
    grenades.push_back(g);
    simTicks = 2001;
    // At tick 2001 the first pass only moves the fuse to state 2; the blast, the damage and the
    // smoke come with the second pass.
    worldPass();
    ASSERT_EQ(grenades.size(), 1u);
    EXPECT_EQ(grenades[0].fuseState, 2);
    EXPECT_EQ(playerHealth, 100);
    EXPECT_TRUE(smokePuffs.empty());
    worldPass();
    EXPECT_TRUE(grenades.empty());
    EXPECT_EQ(playerHealth, 80);
    ASSERT_EQ(smokePuffs.size(), 15u);
    EXPECT_EQ(smokePuffs[0].frame, -0.5); // aged in the same pass
}

TEST_F(LightBodies, ParticlesShowEachOfTheirFramesFromTheFirst)
{
    useTestScreen();
    fakePicture(bloodFrames[0], 8, 8, 255, 0, 0);
    fakePicture(bloodFrames[1], 8, 8, 0, 255, 0);
    fakePicture(bloodFrames[2], 8, 8, 0, 0, 255);
    fakePicture(smokeFrames[0], 16, 16, 255, 0, 0);
    fakePicture(smokeFrames[1], 16, 16, 0, 255, 0);
    fakePicture(smokeFrames[2], 16, 16, 0, 0, 255);
    stopSpawning();
    // Tells which of the three faked pictures covers a pixel: 0, 1 or 2 by colour, -1 for black
    // and 9 for anything else.
    auto cell = [](int x, int y) {
        uint32_t p = screenPixel(x, y);
        if (p == screenColour(255, 0, 0)) return 0;
        if (p == screenColour(0, 255, 0)) return 1;
        if (p == screenColour(0, 0, 255)) return 2;
        return p == 0 ? -1 : 9;
    };

    // Blood scattered by a hit during the enemy walk: a Brawler's punch ends on the player.
    enemies.push_back(enemyOf(Brawler, 620.0, 223.0, 1, Attacking));
    enemies[0].stateTimer = 3.0;
    std::vector<int> bloodShown;
    for (int tick = 0; tick < 6; tick++) {
        worldPass();
        useTestScreen();
        for (const BloodDrop& b : bloodDrops)
            b.draw();
        if (!bloodDrops.empty())
            bloodShown.push_back(cell(screenXParticle(bloodDrops[0].x), (int)bloodDrops[0].y - 4));
    }
    EXPECT_EQ(bloodShown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(playerHealth, 98);

    // Smoke rises 4 px per tick and shows seven pictures.
    enemies.clear();
    // The puff is present for seven of the ten passes. It shows its first picture three times,
    // then the second and the third twice each.
    smokePuffs.push_back(SmokePuff(600, 150));
    std::vector<int> smokeShown;
    for (int tick = 0; tick < 10; tick++) {
        worldPass();
        useTestScreen();
        for (const SmokePuff& s : smokePuffs)
            s.draw();
        if (!smokePuffs.empty()) {
            EXPECT_EQ(smokePuffs[0].y, 150.0 - 4 * (tick + 1));
            smokeShown.push_back(cell(screenXParticle(600), (int)smokePuffs[0].y - 4));
        }
    }
    EXPECT_EQ(smokeShown, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
}
