// The world pass: pruning, the spawn schedule and the lists under load.

#include "world_test_support.h"

using WorldPass = WorldTest;

// With the spawns left on by the support's reset, each pass adds at most one enemy until six
// exist, so the count after tick t is t up to 5 and then stays 6 through tick 10.
TEST_F(WorldPass, TheLevelIsFilledToSixOnePerTick)
{
    for (int tick = 1; tick <= 10; tick++) {
        worldPass();
        EXPECT_EQ(enemies.size(), (size_t)(tick < 6 ? tick : 6)) << tick;
    }
    // The refill's newcomers must all come from the Brawler to Grenadier range of kinds.
    for (const Enemy& e : enemies)
        EXPECT_TRUE(e.kind >= Brawler && e.kind <= Grenadier);
}

TEST_F(WorldPass, AKilledEnemyIsReplacedWhenItsBodyGoes)
{
    // Six inert enemies already fill the level, so the refill has nothing to add until one of them
    // is removed.
    for (int i = 0; i < 6; i++)
        enemies.push_back(inertEnemy(300.0 + 20 * i));
    enemies[2].health = 0;
    worldPass(); // the tick of its death
    ASSERT_EQ(enemies[2].state, Dying);
    // For 39 more passes the body stays at index 2 and the list stays at six, so a dying enemy
    // still fills its place in the refill.
    for (int tick = 1; tick < 40; tick++) {
        worldPass();
        ASSERT_EQ(enemies.size(), 6u) << tick;
        ASSERT_EQ(enemies[2].state, Dying) << tick;
    }
    // The 40th pass after the death removes the body, and the same pass refills to six.
    worldPass();
    ASSERT_EQ(enemies.size(), 6u);
    // Removal keeps the survivors in order: index 2 now holds the former index 3, so the x values
    // read 300, 320, 360, 380, 400.
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(enemies[i].x, i < 2 ? 300.0 + 20 * i : 300.0 + 20 * (i + 1)) << "order kept";
    EXPECT_EQ(enemies[5].state, Idle); // the newcomer
}

// The captive is due once simTicks minus gameStartTicks reaches 61000, and it appears 640 px round
// the ring from the player: 100 gives 740, 640 gives 1280, which wraps to 0, and 1000.5 gives
// 1640.5 - 1280 = 360.5.
TEST_F(WorldPass, TheCaptiveArrivesOnTheFarSideAfterSixtyOneSeconds)
{
    struct Case { double player; double captiveX; };
    const Case cases[] = {{100.0, 740.0}, {640.0, 0.0}, {1000.5, 360.5}};
    for (const Case& c : cases) {
        // Each case reuses the shared globals, so they are reset first.
        resetWorldForTest();
        playerX = c.player;
        gameStartTicks = 1000;
        simTicks = 61999;
        worldPass();
        EXPECT_EQ(captiveSpawned, 0);
        EXPECT_EQ(enemies.size(), 1u);

        // Cleared so that the next pass leaves exactly the captive and one refill newcomer.
        enemies.clear();
        simTicks = 62000;
        // Seeding 9 before makeEnemy and again before the pass gives both the same random
        // sequence, so the captive's y and aggression must equal the reference's.
        std::srand(9);
        Enemy reference = makeEnemy();
        std::srand(9);
        worldPass();
        EXPECT_EQ(captiveSpawned, 1);
        ASSERT_EQ(enemies.size(), 2u); // the captive, then the refill's newcomer
        const Enemy& captive = enemies[0];
        EXPECT_EQ(captive.kind, Captive);
        EXPECT_EQ(captive.health, 200);
        EXPECT_EQ(captive.maxSpeed, 1.0);
        EXPECT_EQ(captive.x, c.captiveX);
        EXPECT_EQ(captive.y, reference.y); // the height found at the spawn place beside the player
        EXPECT_EQ(captive.aggression, reference.aggression);
        EXPECT_EQ(wrappedDistanceX(captive.x, playerX), 640);

        // captiveSpawned stays set, so a further pass adds no second captive.
        worldPass();
        int captives = 0;
        for (const Enemy& e : enemies)
            captives += e.kind == Captive;
        EXPECT_EQ(captives, 1);
    }
}

TEST_F(WorldPass, UntilTheCaptiveIsReachedTheLevelNeverShrinksToItAlone)
{
    // With the clock already 61000 ms past the start, the captive is due on the first pass.
    gameStartTicks = 0;
    simTicks = 61000;
    for (int tick = 0; tick < 10; tick++)
        worldPass();
    EXPECT_EQ(captiveSpawned, 1);
    EXPECT_EQ(enemies.size(), 6u);
}

TEST_F(WorldPass, TheAlarmWaveBringsNinetyNineAndThenABrute)
{
    captiveSpawned = 1;
    captiveReached = 1;
    playerHealth = 100000; // the player has to outlast the whole wave
    size_t peak = 0;
    int ticks = 0;
    size_t previous = 0;
    // The cap of 2000 passes ends the loop even if the wave stalls.
    while (alarmSpawnCount < 100 && ticks < 2000) {
        int before = alarmSpawnCount;
        worldPass();
        ticks++;
        ASSERT_LE(alarmSpawnCount - before, 1);
        if (alarmSpawnCount != before && alarmSpawnCount == 100) {
            EXPECT_EQ(enemies.back().kind, Brute);
            EXPECT_EQ(enemies.back().health, 1000);
        } else if (alarmSpawnCount != before) {
            EXPECT_NE(enemies.back().kind, Brute);
        }
        peak = std::max(peak, enemies.size());
    }
    EXPECT_EQ(alarmSpawnCount, 100);
    // About one spawn in three ticks.
    EXPECT_GT(ticks, 200);
    EXPECT_LT(ticks, 400);
    // More than 60 alive at once shows that most of the wave builds up before it is killed off.
    EXPECT_GT(peak, 60u);

    // Nothing more comes, whatever happens to the ones left.
    previous = enemies.size();
    for (int tick = 0; tick < 300; tick++) {
        worldPass();
        ASSERT_LE(enemies.size(), previous);
        // previous is updated after every pass, so growth in any single pass fails the test.
        previous = enemies.size();
    }
    EXPECT_EQ(alarmSpawnCount, 100);
}

TEST_F(WorldPass, TheListsStaySoundUnderTheHeaviestLoad)
{
    // The whole wave at once, the player firing into it, grenades going off among the
    // enemies every tick and hundreds of particles.
    captiveSpawned = 1;
    captiveReached = 1;
    // With the count at 99, one alarm spawn remains.
    alarmSpawnCount = 99;
    playerHealth = 1000000;
    for (int i = 0; i < 100; i++) {
        Enemy e = makeEnemy();
        e.setKind(1 + i % 6);
        // The x values spread over the ring: i = 99 gives 1287 % 1280 = 7.
        e.x = (i * 13) % 1280;
        enemies.push_back(e);
    }
    enemies.push_back(enemyOf(Captive, 320.0));
    for (int i = 0; i < 400; i++) {
        bloodDrops.push_back(BloodDrop(i * 3, 100));
        smokePuffs.push_back(SmokePuff(i * 3, 100));
    }
    playerState = PlayerAttacking;
    size_t mostGrenades = 0, mostSmoke = 0, mostPickups = 0;
    for (int tick = 0; tick < 400; tick++) {
        simTicks += 29;
        // The weapon cycles through 1..4 and actionTimer through 0..6 while attacking, so each
        // weapon's attack runs under load.
        playerWeapon = 1 + tick % 4;
        actionTimer = tick % 7;
        for (int g = 0; g < 3; g++) {
            Grenade grenade;
            grenade.x = (tick * 37 + g * 400) % 1280;
            grenade.y = 223.0;
            grenade.thrownByPlayer = g & 1;
            if (g == 0)
                grenade.fuseState = 2;
            grenades.push_back(grenade);
        }
        worldPass();
        for (const Enemy& e : enemies) {
            ASSERT_NE(e.state, Removed);
            ASSERT_GE(e.x, 0.0);
            ASSERT_LE(e.x, 1280.0);
        }
        for (const BloodDrop& b : bloodDrops)
            ASSERT_LT(b.frame, 3.0);
        for (const SmokePuff& s : smokePuffs)
            ASSERT_LT(s.frame, 3.0);
        for (const WeaponPickup& p : pickups)
            ASSERT_EQ(p.alive, 1);
        // Grenades live at most one tick past their 2000 ms fuse.
        ASSERT_LE(grenades.size(), 3u * (2000 / 29 + 3));
        ASSERT_LE(bloodDrops.size(), 5000u);
        ASSERT_LE(smokePuffs.size(), 5000u);
        mostGrenades = std::max(mostGrenades, grenades.size());
        mostSmoke = std::max(mostSmoke, smokePuffs.size());
        mostPickups = std::max(mostPickups, pickups.size());
    }
    // These peaks show the load was real: over 100 grenades at once, smoke beyond the 400 seeded,
    // and more than two pickups.
    EXPECT_GT(mostGrenades, 100u);
    EXPECT_GT(mostSmoke, 400u);
    EXPECT_GT(mostPickups, 2u);
    // The blasts tore through the crowd: most have died and been cleared away.
    EXPECT_LT(enemies.size(), 60u);
}
