// Fighting: the enemies' weapons and stomp, the player's weapons, deaths and their
// bookkeeping, the power meter, the captive and the grenade blasts.

#include "world_test_support.h"

using Combat = WorldTest;

// Each row puts the enemy at x 640 and the player dx to its right, then runs a single weapon step.
// It reads the health lost from 100 and the blood drops left. The rows sit in pairs on either side
// of a limit: a Brawler lands at dx 14 and 34 but not at 13 or 35, and it reaches a player 24 px
// above it (199 against 223) but not one 25 px above (198).
TEST_F(Combat, EnemyWeaponsHurtOnlyWithinTheirReach)
{
    struct Case {
        const char* what;
        int kind;
        double enemyY;
        int dx;          // the player stands this far to the enemy's right
        double playerY;
        int facing;      // the enemy's
        bool punching;   // the player is throwing a punch
        // The health the player must lose and the number of blood drops the hit must leave; both
        // are 0 for a miss.
        int damage, blood;
    };
    // The Shotgunner rows also test below the enemy. An enemy at 176 or 177 with the player at 191
    // puts the player 15 or 14 px lower, and only the 14 px row hits, the same limit as above.
    const Case cases[] = {
        {"brawler close", Brawler, 223, 14, 223, 1, false, 2, 1},
        {"brawler too close", Brawler, 223, 13, 223, 1, false, 0, 0},
        {"brawler far edge", Brawler, 223, 34, 199, 1, false, 2, 1},
        {"brawler too far", Brawler, 223, 35, 223, 1, false, 0, 0},
        {"brawler too high", Brawler, 223, 20, 198, 1, false, 0, 0},
        {"brawler back turned", Brawler, 223, 20, 223, 0, false, 0, 0},
        {"brawler fists meet", Brawler, 223, 20, 223, 1, true, 0, 0},
        {"brute on top", Brute, 223, 0, 223, 1, false, 10, 3},
        {"brute edge", Brute, 223, 34, 189, 1, false, 10, 3},
        {"brute too far", Brute, 223, 35, 223, 1, false, 0, 0},
        {"brute too high", Brute, 223, 10, 188, 1, false, 0, 0},
        {"brute fists meet", Brute, 223, 10, 223, 1, true, 0, 0},
        {"gunner edge", Gunner, 223, 139, 204, 1, false, 1, 1},
        {"gunner too far", Gunner, 223, 140, 223, 1, false, 0, 0},
        {"gunner too high", Gunner, 223, 50, 203, 1, false, 0, 0},
        {"gunner back turned", Gunner, 223, 50, 223, 0, false, 0, 0},
        {"shotgun edge", Shotgunner, 223, 95, 209, 1, false, 5, 3},
        {"shotgun too far", Shotgunner, 223, 96, 223, 1, false, 0, 0},
        {"shotgun 15 above", Shotgunner, 223, 40, 208, 1, false, 0, 0},
        {"shotgun 15 below", Shotgunner, 176, 40, 191, 1, false, 0, 0},
        {"shotgun 14 below", Shotgunner, 177, 40, 191, 1, false, 5, 3},
        {"flame edge", Flamer, 223, 63, 206, 1, false, 2, 3},
        {"flame too far", Flamer, 223, 64, 223, 1, false, 0, 0},
        {"flame too high", Flamer, 223, 30, 205, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Every case needs a fresh world, since the expectations count down from a health of 100
        // and up from an empty blood list.
        resetWorldForTest();
        playerX = 640.0 + c.dx;
        playerY = c.playerY;
        // While the player is throwing a punch, a Brawler's or a Brute's punch takes nothing, as
        // the fists-meet rows show.
        if (c.punching) {
            playerState = PlayerAttacking;
            playerWeapon = 1;
        }
        // Facing 1 looks right, towards the player's positive dx; the back-turned rows use 0 and
        // miss.
        Enemy e = enemyOf(c.kind, 640.0, c.enemyY, c.facing, Attacking);
        e.stateTimer = 4.0; // a punch ends once its counter passes 3
        enemyWeaponStep(e);
        EXPECT_EQ(playerHealth, 100 - c.damage) << c.what;
        EXPECT_EQ(bloodDrops.size(), (size_t)c.blood) << c.what;
    }
}

// A timer of 3.0 leaves the Brawler attacking with no harm done. At 3.5 the punch lands for 2 and
// the Brawler returns to Idle in that same step, so the damage comes only on the step the punch
// ends.
TEST_F(Combat, APunchEndsOnlyAfterItsWindUp)
{
    playerX = 660.0;
    Enemy e = enemyOf(Brawler, 640.0, 223.0, 1, Attacking);
    e.stateTimer = 3.0;
    enemyWeaponStep(e);
    EXPECT_EQ(e.state, Attacking);
    EXPECT_EQ(playerHealth, 100);
    e.stateTimer = 3.5;
    enemyWeaponStep(e);
    EXPECT_EQ(e.state, Idle);
    EXPECT_EQ(playerHealth, 98);
}

// Neither a Shotgunner nor a Grenadier stays Attacking after one step: each fires one shot,
// leaving one smoke puff or one grenade.
TEST_F(Combat, SingleShotWeaponsFireOnceAndRest)
{
    playerX = 700.0;
    Enemy shotgunner = enemyOf(Shotgunner, 640.0, 223.0, 1, Attacking);
    enemyWeaponStep(shotgunner);
    EXPECT_EQ(shotgunner.state, Idle);
    EXPECT_EQ(smokePuffs.size(), 1u);

    // The Grenadier faces left although the player stands to its right at 700, and the grenade
    // still flies left with vx -8. The throw follows the facing. It starts at the Grenadier's x
    // and 12 px above its feet, 223 down to 211.
    Enemy grenadier = enemyOf(Grenadier, 640.0, 223.0, 0, Attacking);
    // The grenade's thrownAt is checked against this value, so the throw time comes from simTicks.
    simTicks = 1234;
    enemyWeaponStep(grenadier);
    EXPECT_EQ(grenadier.state, Idle);
    ASSERT_EQ(grenades.size(), 1u);
    const Grenade& g = grenades[0];
    EXPECT_EQ(g.x, 640.0);
    EXPECT_EQ(g.y, 211.0);
    EXPECT_EQ(g.vx, -8.0);
    EXPECT_EQ(g.vy, -8.0);
    EXPECT_EQ(g.thrownByPlayer, 0);
    EXPECT_EQ(g.thrownAt, 1234u);
    EXPECT_EQ(playerHealth, 95); // the shotgun's blast only: a grenade hurts when it goes off
}

// Gunners and Flamers stay Attacking over several steps. The loop counts steps until the state
// changes and requires more than one and fewer than a thousand, so the stop comes by chance and
// never on the first step.
TEST_F(Combat, GunsAndFlameKeepFiringUntilAChanceStopsThem)
{
    playerX = 700.0;
    for (int kind : {Gunner, Flamer}) {
        int ticks = 0;
        Enemy e = enemyOf(kind, 640.0, 223.0, 1, Attacking);
        while (e.state == Attacking && ticks < 1000) {
            // Restoring the health before each step keeps a long run of hits from draining the
            // player while the loop waits for the chance.
            playerHealth = 100;
            enemyWeaponStep(e);
            ticks++;
        }
        EXPECT_GT(ticks, 1) << kind;
        EXPECT_LT(ticks, 1000) << kind;
    }
}

// With the power active, the Brute's punch takes no health but still leaves three drops. It throws
// the player up at -8 and away at -4; away means left, because the player stands on the Brute's
// left and the Brute faces left.
TEST_F(Combat, TheBrutesPunchThrowsThePlayerEvenWhenProtected)
{
    powerActive = 1;
    playerX = 620.0; // to the Brute's left
    Enemy brute = enemyOf(Brute, 640.0, 223.0, 0, Attacking);
    brute.stateTimer = 4.0;
    enemyWeaponStep(brute);
    EXPECT_EQ(playerHealth, 100);
    EXPECT_EQ(bloodDrops.size(), 3u);
    EXPECT_EQ(playerVY, -8.0);
    EXPECT_EQ(playerVX, -4.0);
}

// Only a Brute's punch reaches the captive. A Brawler with the captive 10 px ahead leaves it at
// 200, while a Brute with it 30 px ahead takes 10 and throws it up and forwards.
TEST_F(Combat, OnlyTheBruteHurtsTheCaptive)
{
    // The player stands far off, so each punch can only find the captive.
    playerX = 100.0;
    enemies.push_back(enemyOf(Captive, 700.0));
    enemies.push_back(enemyOf(Captive, 660.0)); // only the first captive listed counts

    Enemy brawler = enemyOf(Brawler, 690.0, 223.0, 1, Attacking);
    brawler.stateTimer = 4.0;
    enemyWeaponStep(brawler);
    EXPECT_EQ(enemies[0].health, 200);

    Enemy brute = enemyOf(Brute, 670.0, 223.0, 1, Attacking);
    brute.stateTimer = 4.0;
    enemyWeaponStep(brute);
    EXPECT_EQ(enemies[0].health, 190);
    EXPECT_EQ(enemies[0].vy, -8.0);
    EXPECT_EQ(enemies[0].vx, 4.0);
    EXPECT_EQ(enemies[1].health, 200);

    // Facing away, or 35 px off, it misses.
    brute.state = Attacking;
    // The timer goes back to 4 so the punch completes in this step; otherwise the miss could be
    // just an unfinished wind-up.
    brute.stateTimer = 4.0;
    brute.facing = 0;
    enemyWeaponStep(brute);
    brute = enemyOf(Brute, 665.0, 223.0, 1, Attacking);
    brute.stateTimer = 4.0;
    enemyWeaponStep(brute);
    EXPECT_EQ(enemies[0].health, 190);
}

// A Brute falling at vy 8 from y 215 reaches the floor at 223 in one update. On landing from a
// jump it hurts a grounded player within 63 px of where it lands for 10, with three drops, and
// throws him up at -8. Power saves the health and the blood but not the throw.
TEST_F(Combat, ABruteLandingFromAJumpStomps)
{
    struct Case { const char* what; double playerX, playerY; int power; int health; size_t blood; double vy; };
    // The player at y 210 is off the ground, and the stomp leaves him entirely alone, not even the
    // throw: his vy stays 0.
    const Case cases[] = {
        {"close", 690.0, 223.0, 0, 90, 3, -8.0},
        {"at the edge", 703.5, 223.0, 0, 90, 3, -8.0}, // 63 from where it lands, x 640.2
        {"too far", 704.5, 223.0, 0, 100, 0, 0.0},
        {"in the air", 690.0, 210.0, 0, 100, 0, 0.0},
        {"protected", 690.0, 223.0, 1, 100, 0, -8.0},
    };
    for (const Case& c : cases) {
        resetWorldForTest();
        playerX = c.playerX;
        playerY = c.playerY;
        powerActive = c.power;
        Enemy brute = enemyOf(Brute, 640.0, 215.0, 1, Jumping);
        brute.vy = 8.0;
        brute.update();
        // Without the landing the remaining checks would test nothing, so the case stops here.
        ASSERT_EQ(brute.y, 223.0) << c.what;
        EXPECT_EQ(playerHealth, c.health) << c.what;
        EXPECT_EQ(bloodDrops.size(), c.blood) << c.what;
        EXPECT_EQ(playerVY, c.vy) << c.what;
    }

    // A stomp reaches the captive too; a Brute simply walking onto the ground does not.
    resetWorldForTest();
    playerX = 100.0;
    // At x 600 the captive is about 40 px from where the Brute lands, inside the stomp's reach,
    // while the player at 100 is far outside it.
    enemies.push_back(enemyOf(Captive, 600.0));
    Enemy brute = enemyOf(Brute, 640.0, 215.0, 1, Jumping);
    brute.vy = 8.0;
    brute.update();
    EXPECT_EQ(enemies[0].health, 190);
    EXPECT_EQ(enemies[0].vy, -8.0);
    EXPECT_EQ(bloodDrops.size(), 3u);
    // Same position and fall speed as the stomp above; only the state differs, and the captive
    // keeps its 190.
    brute = enemyOf(Brute, 640.0, 215.0, 1, Idle);
    brute.vy = 8.0;
    brute.update();
    EXPECT_EQ(enemies[0].health, 190);
}

// After the reset the player stands at x 640, y 223, and each row puts the enemy dx away and calls
// playerAttackOn once. The punch misses at 8 px, hits at 20 and reaches 44 px ahead but not 45,
// and up to 25 px above. The shotgun reaches 79 px and 32 above; the flame reaches 63 px and 23
// above. A Brute is struck 47 px ahead and also up to 23 px behind the player.
TEST_F(Combat, ThePlayersBlowsLandWithinTheirReach)
{
    struct Case {
        const char* what;
        int weapon;
        int kind;
        int dx;          // the enemy stands this far to the player's right (negative: left)
        double enemyY;
        // The shotgun rows hurt at counters 0 and 1 and miss at 2.0; the flame rows use 5.
        double timer;    // the player's actionTimer
        int damage;
    };
    const Case cases[] = {
        {"punch", 1, Gunner, 20, 223, 0, 50},
        {"punch too close", 1, Gunner, 8, 223, 0, 0},
        {"punch edge", 1, Gunner, 44, 198, 0, 50},
        {"punch too far", 1, Gunner, 45, 223, 0, 0},
        {"punch too high", 1, Gunner, 20, 197, 0, 0},
        {"punch behind", 1, Gunner, -20, 223, 0, 0},
        {"brute in front", 1, Brute, 47, 223, 0, 20},
        {"brute in front too far", 1, Brute, 48, 223, 0, 0},
        {"brute behind", 1, Brute, -23, 223, 0, 20},
        {"brute behind too far", 1, Brute, -24, 223, 0, 0},
        {"brute below its feet band", 1, Brute, 10, 199, 0, 0},   // playerY 223 not < 199 + 24
        {"brute lowest", 1, Brute, 10, 200, 0, 20},
        {"brute above the band", 1, Brute, 10, 279, 0, 0},        // playerY 223 not > 279 - 56
        {"shotgun", 3, Flamer, 79, 191, 1.0, 50},
        {"shotgun spent", 3, Flamer, 30, 223, 2.0, 0},
        {"shotgun too far", 3, Flamer, 80, 223, 0, 0},
        {"shotgun too high", 3, Flamer, 30, 190, 0, 0},
        {"flame", 4, Brawler, 63, 200, 5, 20},
        {"flame too far", 4, Brawler, 64, 223, 5, 0},
        {"flame too high", 4, Brawler, 30, 199, 5, 0},
        {"flame behind", 4, Brawler, -30, 223, 5, 0},
        {"captive untouchable", 1, Captive, 20, 223, 0, 0},
        {"grenades do nothing", 5, Gunner, 20, 223, 0, 0},
    };
    for (const Case& c : cases) {
        resetWorldForTest();
        playerState = PlayerAttacking;
        playerWeapon = c.weapon;
        actionTimer = c.timer;
        Enemy e = enemyOf(c.kind, 640.0 + c.dx, c.enemyY);
        // Kinds start with different health, such as 1000 for a Brute and 200 for the captive, so
        // the loss is measured from each enemy's own start.
        int before = e.health;
        playerAttackOn(e);
        EXPECT_EQ(before - e.health, c.damage) << c.what;
        // punchLanded is raised only by a fist blow that does damage.
        EXPECT_EQ(punchLanded, c.damage > 0 && c.weapon == 1 ? 1 : 0) << c.what;
        // A landed flame leaves one drop, and any other landed blow leaves three.
        EXPECT_EQ(bloodDrops.size(), c.damage == 0 ? 0u : c.weapon == 4 ? 1u : 3u) << c.what;
    }
}

// The shotgun and the flame each raise their own hit flag, and the shotgun throws its target away
// from the player.
TEST_F(Combat, ShotgunAndFlameMarkTheirHits)
{
    playerState = PlayerAttacking;
    playerWeapon = 3;
    actionTimer = 0.0;
    Enemy left = enemyOf(Gunner, 600.0);
    // Facing left puts the Gunner at 600 in front; a blow behind the player does not land, as the
    // punch-behind row shows.
    playerFacing = 0;
    playerAttackOn(left);
    EXPECT_EQ(shotgunHit, 1);
    EXPECT_EQ(left.vx, -6.0); // blown away from the player
    EXPECT_EQ(left.vy, -4.0);

    // The player still faces left, so the Gunner at 620, 20 px off, is inside the flame's reach.
    playerWeapon = 4;
    Enemy burnt = enemyOf(Gunner, 620.0);
    playerAttackOn(burnt);
    EXPECT_EQ(flameHit, 1);
    EXPECT_EQ(smokePuffs.size(), 3u);

    // Nobody hits a dying enemy.
    Enemy dying = enemyOf(Gunner, 620.0, 223.0, 1, Dying);
    // Health above 0 means any blow would show up as a change.
    dying.health = 10;
    playerAttackOn(dying);
    EXPECT_EQ(dying.health, 10);
}

// With weapon 2, each worldPass fires once ahead of the player. The nearest enemy within 199 px,
// and less than 15 px higher than the player, loses 10 and gets vx 4 and vy -3; nothing else
// moves. Equal distances keep the first in the list. Each pass books exactly one hit or one miss,
// and a hit of -1 marks a pass that strikes nobody.
TEST_F(Combat, TheMinigunHitsOnlyTheNearestEnemyInLine)
{
    // No new enemies may appear during worldPass, so the list holds only the case's enemies and
    // the indexes match.
    stopSpawning();
    playerState = PlayerAttacking;
    playerWeapon = 2;
    struct Case { const char* what; std::vector<double> xs; std::vector<double> ys; int hit; };
    const Case cases[] = {
        {"nearer of two", {700, 670}, {223, 223}, 1},
        {"tie keeps the first", {680, 680}, {223, 223}, 0},
        {"the one behind is not in line", {600, 680}, {223, 223}, 1},
        {"out of line vertically", {660, 700}, {208, 223}, 1},
        {"just in line", {660, 700}, {209, 223}, 0},
        {"199 px", {839}, {223}, 0},
        {"200 px", {840}, {223}, -1},
    };
    for (const Case& c : cases) {
        enemies.clear();
        // The stats add up across passes, so each case starts them from zero.
        gameStats = GameStats{};
        for (size_t i = 0; i < c.xs.size(); i++)
            enemies.push_back(inertEnemy(c.xs[i], c.ys[i]));
        worldPass();
        for (size_t i = 0; i < enemies.size(); i++) {
            bool hit = (int)i == c.hit;
            EXPECT_EQ(enemies[i].health, hit ? 90 : 100) << c.what << " #" << i;
            EXPECT_EQ(enemies[i].vx, hit ? 4.0 : 0.0) << c.what << " #" << i;
            if (hit) {
                EXPECT_EQ(enemies[i].vy, -3.0) << c.what;
            }
        }
        EXPECT_EQ(gameStats.hitsWeapon2, c.hit >= 0 ? 1.0 : 0.0) << c.what;
        EXPECT_EQ(gameStats.missesWeapon2, c.hit >= 0 ? 0.0 : 1.0) << c.what;
    }
}

// With no enemies at all, firing weapons 2, 3 or 4 books neither hits nor misses. This differs
// from a shot that finds an enemy out of reach, which books a miss.
TEST_F(Combat, NothingIsBookedWithoutEnemies)
{
    stopSpawning();
    playerState = PlayerAttacking;
    for (int weapon : {2, 3, 4}) {
        playerWeapon = weapon;
        actionTimer = 1.0;
        worldPass();
    }
    const double booked[] = {gameStats.hitsWeapon2, gameStats.hitsWeapon3, gameStats.hitsWeapon4,
                             gameStats.missesWeapon2, gameStats.missesWeapon3, gameStats.missesWeapon4};
    for (double b : booked)
        EXPECT_EQ(b, 0.0);
}

// Seven passes with the counter running from 0 to 6 make up one attack. Whatever its frames do,
// the stats hold one hit or one miss for it.
TEST_F(Combat, AShotgunShotIsBookedOnce)
{
    stopSpawning();
    playerState = PlayerAttacking;
    playerWeapon = 3;
    for (bool target : {true, false}) {
        gameStats = GameStats{};
        enemies.clear();
        // At 1000 the enemy is 360 px away, far beyond the shotgun's 79.
        enemies.push_back(inertEnemy(target ? 700.0 : 1000.0));
        // One attack: the shot is in the frame whose counter is 1.
        for (double timer = 0.0; timer <= 6.0; timer += 1.0) {
            actionTimer = timer;
            worldPass();
        }
        EXPECT_EQ(gameStats.hitsWeapon3, target ? 1.0 : 0.0);
        EXPECT_EQ(gameStats.missesWeapon3, target ? 0.0 : 1.0);
        if (target) {
            // Hit at counters 0 and 1: two blasts of 50 kill it.
            EXPECT_EQ(gameStats.killsWeapon3, 1);
            EXPECT_EQ(enemies[0].state, Dying);
        }
    }
}

// The flame books on every pass. Two passes with the enemy 20 px off are two hits, and one pass
// with it 160 px off, beyond the 63 px reach, is one miss.
TEST_F(Combat, TheFlameIsBookedEveryAttackTick)
{
    stopSpawning();
    playerState = PlayerAttacking;
    playerWeapon = 4;
    enemies.push_back(inertEnemy(660.0));
    worldPass();
    worldPass();
    enemies[0].x = 800.0;
    worldPass();
    EXPECT_EQ(gameStats.hitsWeapon4, 2.0);
    EXPECT_EQ(gameStats.missesWeapon4, 1.0);
}

// For each weapon in hand, a body at -5 is set Dying with its health clamped to 0, vy -8 and its
// timer cleared. The kill goes to that weapon's counter, except that weapon 5 books none. A second
// deathCheck on the same body adds nothing.
TEST_F(Combat, AKillIsBookedToTheWeaponInHand)
{
    for (int weapon = 1; weapon <= 5; weapon++) {
        resetWorldForTest();
        playerWeapon = weapon;
        Enemy e = enemyOf(Gunner, 100.0);
        e.health = -5;
        deathCheck(e);
        EXPECT_EQ(e.state, Dying);
        EXPECT_EQ(e.health, 0);
        EXPECT_EQ(e.vy, -8.0);
        EXPECT_EQ(e.stateTimer, 0.0);
        const int kills[] = {gameStats.killsWeapon1, gameStats.killsWeapon2, gameStats.killsWeapon3,
                             gameStats.killsWeapon4, gameStats.killsWeapon5};
        for (int k = 1; k <= 5; k++)
            EXPECT_EQ(kills[k - 1], k == weapon && weapon != 5 ? 1 : 0) << weapon << " " << k;
        // A body dies once.
        deathCheck(e);
        EXPECT_EQ(gameStats.killsWeapon1 + gameStats.killsWeapon2 + gameStats.killsWeapon3
                      + gameStats.killsWeapon4 + gameStats.killsWeapon5,
                  weapon == 5 ? 0 : 1);
    }
}

// A blast takes 50 here. Health 30 goes below zero and books a grenade kill, while 50 ends at
// exactly 0 and books none; the health is clamped to 0 in every row. Only the player's grenades
// book kills. A body already Dying at 0 is taken below zero again and still books one.
TEST_F(Combat, GrenadeKillsCountOnlyBelowZero)
{
    struct Case { const char* what; int health; int state; int byPlayer; int kills; };
    const Case cases[] = {
        {"taken below zero", 30, Idle, 1, 1},
        {"taken to exactly zero", 50, Idle, 1, 0},
        {"an enemy's grenade", 30, Idle, 0, 0},
        {"a body already dying", 0, Dying, 1, 1},
    };
    for (const Case& c : cases) {
        resetWorldForTest();
        Grenade g;
        g.x = 660.0;
        g.y = 223.0;
        g.fuseState = 2;
        g.thrownByPlayer = c.byPlayer;
        grenades.push_back(g);
        Enemy e = enemyOf(Gunner, 640.0, 223.0, 1, c.state);
        e.health = c.health;
        grenadeBlastsOn(e);
        EXPECT_EQ(e.health, 0) << c.what;
        EXPECT_EQ(e.vx, -8.0) << c.what; // away from the grenade on its right
        EXPECT_EQ(e.vy, -6.0) << c.what;
        EXPECT_EQ(gameStats.killsWeapon5, c.kills) << c.what;
        // The grenade records that it struck something.
        EXPECT_EQ(grenades[0].hitSomething, 1) << c.what;
    }
}

// Two player grenades of 50 each take the inert enemy from 100 to exactly 0 in one pass. Both
// count as hits, and both grenades are gone after the pass.
TEST_F(Combat, TwoBlastsInOneTick)
{
    stopSpawning();
    // The player stands far from the enemy and from the grenades between 600 and 680.
    playerX = 100.0;
    enemies.push_back(inertEnemy(640.0));
    for (double gx : {680.0, 600.0}) {
        Grenade g;
        g.x = gx;
        g.y = 223.0;
        g.fuseState = 2;
        g.thrownByPlayer = 1;
        grenades.push_back(g);
    }
    worldPass();
    EXPECT_EQ(enemies[0].health, 0);
    EXPECT_EQ(enemies[0].vx, 8.0); // the later blast, from the left, has the last word
    EXPECT_TRUE(grenades.empty());
    EXPECT_EQ(gameStats.hitsWeapon5, 2.0);
    EXPECT_EQ(gameStats.killsWeapon5, 0); // exactly 0 is no grenade kill...
    worldPass();
    EXPECT_EQ(enemies[0].state, Dying); // ...the next death check books the fists
    EXPECT_EQ(gameStats.killsWeapon1, 1);
}

// The blast takes 50 of the captive's 200, leaving 150, although the player's other weapons never
// touch the captive.
TEST_F(Combat, TheCaptiveIsHitOnlyByBlastsAmongThePlayersWeapons)
{
    Grenade g;
    g.x = 640.0;
    g.y = 223.0;
    g.fuseState = 2;
    grenades.push_back(g);
    Enemy captive = enemyOf(Captive, 640.0);
    grenadeBlastsOn(captive);
    EXPECT_EQ(captive.health, 150);
    EXPECT_EQ(captive.vx, -8.0); // a grenade right on it counts as lying to its right
}

// Each hostile death adds 2, so 49 Brawlers bring the meter from 0 to 98. The first Brute brings
// it to 100 and queues the notice once; the other two find the meter full and queue nothing more.
// A captive's death leaves the meter as it was.
TEST_F(Combat, ThePowerMeterFillsByTwoPerHostileDeath)
{
    for (int i = 0; i < 49; i++) {
        Enemy e = enemyOf(Brawler, 100.0);
        e.health = 0;
        deathCheck(e);
    }
    EXPECT_EQ(powerMeter, 98);
    EXPECT_TRUE(noticeQueue.empty());
    for (int i = 0; i < 3; i++) {
        Enemy e = enemyOf(Brute, 100.0);
        e.health = 0;
        deathCheck(e);
    }
    EXPECT_EQ(powerMeter, 100);
    EXPECT_EQ(noticeQueue, (std::vector<int32_t>{34}));

    powerMeter = 50;
    Enemy captive = enemyOf(Captive, 100.0);
    captive.health = 0;
    deathCheck(captive);
    EXPECT_EQ(powerMeter, 50);
}

// Contact means the captive is less than 20 px across and less than 30 px higher than the player.
// So (19, 29) and (-19, 0) count, and 20 across or 30 up do not.
TEST_F(Combat, TheCaptivesFirstContactCountsOnce)
{
    struct Case { int dx, dy; bool contact; };
    const Case cases[] = {{19, 29, true}, {-19, 0, true}, {20, 0, false}, {0, 30, false}};
    for (const Case& c : cases) {
        resetWorldForTest();
        Enemy captive = enemyOf(Captive, 640.0 + c.dx, 223.0 - c.dy);
        captiveRules(captive);
        EXPECT_EQ(captiveReached, c.contact ? 1 : 0) << c.dx << " " << c.dy;
    }

    // The first contact with a full meter empties it, turns the power on stamped with simTicks,
    // and queues two notices in that order.
    resetWorldForTest();
    simTicks = 7000;
    powerMeter = 100;
    Enemy captive = enemyOf(Captive, 650.0);
    captiveRules(captive);
    EXPECT_EQ(captiveReached, 1);
    EXPECT_EQ(powerMeter, 0);
    EXPECT_EQ(powerActive, 1);
    EXPECT_EQ(powerActiveSince, 7000u);
    EXPECT_EQ(noticeQueue, (std::vector<int32_t>{35, 32}));

    // A second touch with a full meter again changes nothing.
    powerMeter = 100;
    powerActive = 0;
    // A later time here would show up in powerActiveSince if the power were started again.
    simTicks = 9000;
    captiveRules(captive);
    EXPECT_EQ(powerMeter, 100);
    EXPECT_EQ(powerActive, 0);
    EXPECT_EQ(powerActiveSince, 7000u);
    EXPECT_EQ(noticeQueue, (std::vector<int32_t>{35, 32}));
}

// Distance and direction come from the shorter way round a ring 1280 wide, measured from the
// player at 640. So 700 is 60 to the right (1), 600 is 40 to the left (0), and 1270 is 630 to the
// right.
TEST_F(Combat, TheCaptiveTellsTheArrowWhereItIs)
{
    struct Case { double captiveX; int distance, direction; };
    // Halfway round, the captive counts as lying to the left.
    const Case cases[] = {{700, 60, 1}, {600, 40, 0}, {0, 640, 0}, {1270, 630, 1}};
    for (const Case& c : cases) {
        Enemy captive = enemyOf(Captive, c.captiveX);
        captiveRules(captive);
        EXPECT_EQ(captiveDistance, c.distance) << c.captiveX;
        EXPECT_EQ(captiveDirection, c.direction) << c.captiveX;
    }
}

// Power started at tick 5000 is still on at 24999 and off at 25000, 20000 ticks after it began.
TEST_F(Combat, ThePowerModeLastsTwentySeconds)
{
    simTicks = 5000;
    powerMeter = 100;
    Enemy captive = enemyOf(Captive, 640.0);
    captiveRules(captive);
    ASSERT_EQ(powerActive, 1);
    stopSpawning();

    // Protected: the Gunner's bullets draw blood but take no health.
    playerX = 700.0;
    Enemy gunner = enemyOf(Gunner, 640.0, 223.0, 1, Attacking);
    enemyWeaponStep(gunner);
    EXPECT_EQ(playerHealth, 100);
    EXPECT_EQ(bloodDrops.size(), 1u);

    // worldPass is where the power runs out; stopSpawning above keeps that pass from adding
    // enemies.
    simTicks = 24999;
    worldPass();
    EXPECT_EQ(powerActive, 1);
    simTicks = 25000;
    worldPass();
    EXPECT_EQ(powerActive, 0);
}

// The captive's death changes endState from 1 to 2 and restamps endStateSince with simTicks,
// queuing one notice. It books a kill to the weapon 2 in hand and drops no pickup, and the meter
// gains nothing.
TEST_F(Combat, TheCaptivesDeathLosesEvenAWonGame)
{
    playerWeapon = 2;
    endState = 1;
    endStateSince = 100;
    simTicks = 3000;
    Enemy captive = enemyOf(Captive, 100.0);
    captive.health = -10;
    deathCheck(captive);
    EXPECT_EQ(endState, 2);
    EXPECT_EQ(endStateSince, 3000u);
    EXPECT_EQ(noticeQueue, (std::vector<int32_t>{30}));
    EXPECT_EQ(captive.state, Dying);
    EXPECT_EQ(gameStats.killsWeapon2, 1); // the hand's weapon books it, whoever did it
    EXPECT_EQ(powerMeter, 0);
    EXPECT_TRUE(pickups.empty());
}

// Each kind dies 300 times. Gunner through Grenadier drop, by chance, more than 10 and fewer than
// 60 pickups, each carrying the kind as its weapon type and lying where the body fell. Every other
// kind drops none.
TEST_F(Combat, OnlyGunBearersDropTheirGuns)
{
    // The loop runs over consecutive kind values from Brawler up to Captive.
    for (int kind = Brawler; kind <= Captive; kind++) {
        // Cleared per kind, so the count belongs to this kind alone.
        pickups.clear();
        int drops = 0;
        for (int i = 0; i < 300; i++) {
            Enemy e = enemyOf(kind, 321.0, 95.0);
            e.health = 0;
            deathCheck(e);
        }
        for (const WeaponPickup& p : pickups) {
            drops++;
            EXPECT_EQ(p.weaponType, kind);
            EXPECT_EQ(p.x, 321.0);
            EXPECT_EQ(p.y, 95.0);
        }
        if (kind >= Gunner && kind <= Grenadier) {
            EXPECT_GT(drops, 10) << kind;
            EXPECT_LT(drops, 60) << kind;
        } else {
            EXPECT_EQ(drops, 0) << kind;
        }
    }
}
