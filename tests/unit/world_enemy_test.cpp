// Enemies: how they are made, what each kind decides, how they move, land, die and look.

#include "world_test_support.h"

#include <cmath>

#include "shell/shell.h"
#include "test_support.h"

using Enemies = WorldTest;

// The test replays makeEnemy draw by draw from the same seed. Aggression is rand % 10. An odd side
// draw spawns the enemy 190 px right of the player, facing left. rand % 8 picks a starting row. An
// even kind draw makes kind 1; an odd one takes one more draw for kinds 2 to 5. The next draw
// after makeEnemy must match the replay's, so makeEnemy takes exactly these draws.
TEST_F(Enemies, MakeEnemyDrawsItsRandomNumbersInOrder)
{
    // Platforms at rows 2 and 5 under x 450 (column 14); a body tile (value 3) under
    // x 830 (column 25) counts as ground for the spawn search.
    level.solidGrid[14][2] = 1;
    level.solidGrid[14][5] = 1;
    level.solidGrid[25][4] = 3;
    struct Case { unsigned seed; double player; };
    // Players at 0, 100, 1200 and 1279.5 make the 190 px offset cross the seam in either
    // direction.
    const Case cases[] = {{1, 640}, {2, 640}, {7, 640}, {11, 100}, {12, 1200}, {99, 0}, {1234, 1279.5}};
    for (const Case& c : cases) {
        playerX = c.player;
        std::srand(c.seed);
        int aggression = std::rand() % 10;
        int side = std::rand();
        int row = std::rand() % 8;
        int kindDraw = std::rand();
        int kind = kindDraw % 2 == 0 ? 1 : 2 + std::rand() % 4;
        int following = std::rand();

        // For example, 640 + 190 gives 830 on the right, while 100 - 190 gives -90, which wraps to
        // 1190.
        double x = side % 2 == 1 ? c.player + 190.0 : c.player - 190.0;
        if (x < 0)
            x += 1280;
        else if (x >= 1280)
            x -= 1280;
        // The grid is indexed [column][row] with 32 px tiles, so x 830 is column 25. The search
        // stops at any nonzero cell and goes no lower than row 7; a row of 7, drawn or reached,
        // stands on the floor at 32 * 7 - 1 = 223.
        while (row <= 6 && level.solidGrid[(int)x / 32][row] == 0)
            row++;

        std::srand(c.seed);
        Enemy e = makeEnemy();
        SCOPED_TRACE(c.seed);
        EXPECT_EQ(std::rand(), following); // nothing more was drawn
        EXPECT_EQ(e.aggression, aggression);
        EXPECT_EQ(e.facing, side % 2 == 1 ? 0 : 1); // facing the player
        EXPECT_EQ(e.x, x);
        // A tile in row r puts the feet at 32r - 1, so the platform in row 2 under x 450 gives 63.
        EXPECT_EQ(e.y, 32.0 * row - 1);
        EXPECT_EQ(e.kind, kind);
        EXPECT_EQ(e.weapon, kind);
        // Only kind 1 gets speed 6. Every new enemy starts with landRow 6, Idle, with 100 health
        // and no speed.
        EXPECT_EQ(e.maxSpeed, kind == 1 ? 6.0 : 4.0);
        EXPECT_EQ(e.state, Idle);
        EXPECT_EQ(e.landRow, 6);
        EXPECT_EQ(e.health, 100);
        EXPECT_EQ(e.vx, 0.0);
        EXPECT_EQ(e.vy, 0.0);
    }
}

// With the player at 640, only enemies spawned on the right, facing 0, come to column 25 at x 830.
// Its tile in row 3 gives y 95.
TEST_F(Enemies, MakeEnemyStandsOnTheFirstTileAtOrBelowTheRandomRow)
{
    // Column 25 (x 830 when the player is at 640 and the enemy spawns right).
    level.solidGrid[25][3] = 2;
    int onPlatform = 0, onFloor = 0;
    for (unsigned seed = 1; seed < 200; seed++) {
        std::srand(seed);
        Enemy e = makeEnemy();
        // Left spawns stand at 450, in another column, and are skipped.
        if (e.facing != 0)
            continue;
        ASSERT_EQ(e.x, 830.0);
        ASSERT_TRUE(e.y == 95.0 || e.y == 223.0) << e.y;
        (e.y == 95.0 ? onPlatform : onFloor)++;
    }
    // Rows 0..3 find the tile; rows 4..7 reach the floor.
    EXPECT_GT(onPlatform, 10);
    EXPECT_GT(onFloor, 10);
}

// x - 190 comes out a tiny negative, and adding 1280 rounds it to exactly 1280.0. The body keeps x
// 1280.0, yet the ground search reads column 0, so its tile in row 4 gives y 127 and the lower
// rows give the floor.
TEST_F(Enemies, SpawnJustAcrossTheSeamStandsInColumnZero)
{
    // A player a hair short of x 190: the wrap of x - 190 rounds up to exactly 1280.0.
    playerX = std::nextafter(190.0, 0.0);
    level.solidGrid[0][4] = 1;
    int seen = 0;
    for (unsigned seed = 1; seed < 40; seed++) {
        std::srand(seed);
        Enemy e = makeEnemy();
        // Facing 1 marks a spawn on the player's left, the side that crosses the seam here.
        if (e.facing != 1)
            continue;
        seen++;
        ASSERT_EQ(e.x, 1280.0);
        ASSERT_TRUE(e.y == 127.0 || e.y == 223.0) << e.y; // the ground of column 0
    }
    EXPECT_GT(seen, 5);
}

// Setting Flamer first shows that setKind overwrites the speed, health and weapon left by an
// earlier kind. A Brute gets 1000 health and speed 2; the captive gets 200 and speed 1.
TEST_F(Enemies, EachKindTakesItsValues)
{
    struct Case { int kind; double maxSpeed; int health, weapon; };
    const Case cases[] = {
        {Brawler, 6.0, 100, 1}, {Gunner, 4.0, 100, 2}, {Shotgunner, 4.0, 100, 3},
        {Flamer, 4.0, 100, 4}, {Grenadier, 4.0, 100, 5}, {Brute, 2.0, 1000, 1},
        {Captive, 1.0, 200, 4}, // the captive keeps whatever weapon it was made with
    };
    for (const Case& c : cases) {
        Enemy e;
        e.setKind(Flamer);
        e.setKind(c.kind);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.maxSpeed, c.maxSpeed) << c.kind;
        EXPECT_EQ(e.health, c.health) << c.kind;
        EXPECT_EQ(e.weapon, c.weapon) << c.kind;
    }
}

// How many of `tries` fresh copies of `base` start an attack in one decision step.
static int attackStarts(const Enemy& base, int tries, int* minTimer = nullptr, int* maxTimer = nullptr)
{
    int starts = 0;
    for (int i = 0; i < tries; i++) {
        // Each try uses a fresh copy, so every think starts from the same state and only the
        // random draws differ.
        Enemy e = base;
        e.think();
        // A Brawler goes straight to Attacking; every other kind starts with Aiming, the Brute
        // included.
        int expected = base.kind == Brawler ? Attacking : Aiming;
        // A copy that was already in that state has started nothing.
        if (e.state != expected || e.state == base.state)
            continue;
        starts++;
        // (A Grenadier may turn away again at once to keep its distance.)
        if (base.kind != Grenadier) {
            EXPECT_EQ(e.facing, directionTo(e.x, playerX)) << "turns to the player";
        }
        // Tracks the lowest and highest aim timer seen over all starts, when the caller asks for
        // them.
        if (minTimer && (int)e.stateTimer < *minTimer)
            *minTimer = (int)e.stateTimer;
        if (maxTimer && (int)e.stateTimer > *maxTimer)
            *maxTimer = (int)e.stateTimer;
    }
    return starts;
}

// With the player dx to the left and dy higher, each kind starts attacks only inside its window. A
// Brawler needs 25 to 39 px across and less than 30 up. Gunner (9 to 159), Shotgunner (33 to 95)
// and Flamer (13 to 95) allow up to 32 up. A Grenadier needs 65 to 159 across and up to 64 up. A
// Brute needs under 32 across and up to 32 up. The captive never starts.
TEST_F(Enemies, EachKindStartsAttacksOnlyInsideItsWindow)
{
    struct Case { int kind, dx, dy; bool starts; };
    const Case cases[] = {
        {Brawler, 24, 0, false}, {Brawler, 25, 0, true}, {Brawler, 39, 29, true},
        {Brawler, 40, 0, false}, {Brawler, 30, 30, false},
        {Gunner, 8, 0, false}, {Gunner, 9, 32, true}, {Gunner, 159, 0, true},
        {Gunner, 160, 0, false}, {Gunner, 50, 33, false},
        {Shotgunner, 32, 0, false}, {Shotgunner, 33, 0, true}, {Shotgunner, 95, 32, true},
        {Shotgunner, 96, 0, false}, {Shotgunner, 50, 33, false},
        {Flamer, 12, 0, false}, {Flamer, 13, 32, true}, {Flamer, 95, 0, true},
        {Flamer, 96, 0, false}, {Flamer, 50, 33, false},
        {Grenadier, 64, 0, false}, {Grenadier, 65, 64, true}, {Grenadier, 159, 0, true},
        {Grenadier, 160, 0, false}, {Grenadier, 100, 65, false},
        {Brute, 0, 0, true}, {Brute, 31, 32, true}, {Brute, 32, 0, false}, {Brute, 10, 33, false},
        {Captive, 5, 0, false},
    };
    for (const Case& c : cases) {
        // A fixed seed makes the 600 tries repeat the same draws on every run.
        std::srand(5);
        // The player stands to the enemy's left and higher up; the enemy looks right.
        playerX = 640.0 - c.dx;
        playerY = 223.0 - c.dy;
        // The enemy faces right, away from the player, so every start must also turn it, which
        // attackStarts checks.
        Enemy base = enemyOf(c.kind, 640.0, 223.0, 1, Walking);
        int starts = attackStarts(base, 600);
        if (c.starts)
            EXPECT_GT(starts, 0) << "kind " << c.kind << " dx " << c.dx << " dy " << c.dy;
        else
            EXPECT_EQ(starts, 0) << "kind " << c.kind << " dx " << c.dx << " dy " << c.dy;
    }
}

// Over 4000 tries the share of starts and the aim timers match each kind. A Brawler starts about
// one time in three with timer 0, and a Flamer one in five with 15 to 19. A Gunner starts one in
// twenty, and a Shotgunner or Brute one in twenty-five, all with 0 to 9. A Grenadier starts one in
// fifty with 0. The share may stray by 30 percent of itself.
TEST_F(Enemies, AttackStartsSetTheKindsAimTimes)
{
    struct Case { int kind, dx, minTimer, maxTimer; double share; };
    const Case cases[] = {
        {Brawler, 30, 0, 0, 1.0 / 3}, {Gunner, 100, 0, 9, 1.0 / 20}, {Shotgunner, 50, 0, 9, 1.0 / 25},
        {Flamer, 50, 15, 19, 1.0 / 5}, {Grenadier, 100, 0, 0, 1.0 / 50}, {Brute, 20, 0, 9, 1.0 / 25},
    };
    for (const Case& c : cases) {
        std::srand(3);
        playerX = 640.0 + c.dx;
        // Facing left with the player to its right, so here too each start turns the enemy.
        Enemy base = enemyOf(c.kind, 640.0, 223.0, 0, Idle);
        int lo = 1000, hi = -1000;
        const int tries = 4000;
        int starts = attackStarts(base, tries, &lo, &hi);
        EXPECT_EQ(lo, c.minTimer) << c.kind;
        EXPECT_EQ(hi, c.maxTimer) << c.kind;
        EXPECT_NEAR((double)starts / tries, c.share, c.share * 0.3) << c.kind;
    }
}

// A gone player draws no attack even 30 px from a Brawler. A Dying or Attacking enemy neither
// changes state nor turns in think.
TEST_F(Enemies, NoAttackOnAGonePlayerOrFromABusyEnemy)
{
    playerX = 610.0; // 30 px left: well inside a Brawler's reach
    playerState = PlayerGone;
    EXPECT_EQ(attackStarts(enemyOf(Brawler, 640.0), 300), 0);
    playerState = PlayerStanding;
    for (int state : {Dying, Attacking}) {
        int changed = 0;
        for (int i = 0; i < 300; i++) {
            Enemy e = enemyOf(Brawler, 640.0, 223.0, 1, state);
            e.think();
            changed += e.state != state || e.facing != 1;
        }
        EXPECT_EQ(changed, 0) << state;
    }
}

// A Shotgunner already aiming with timer 18, with the player in its window, sometimes restarts its
// aim with a timer below 10 and turns to the player.
TEST_F(Enemies, AimingEnemiesCanBeReArmed)
{
    playerX = 700.0; // 60 px: in a Shotgunner's window
    int rearmed = 0;
    for (int i = 0; i < 500; i++) {
        Enemy e = enemyOf(Shotgunner, 640.0, 223.0, 0, Aiming);
        e.stateTimer = 18.0;
        e.think();
        if (e.stateTimer != 18.0) {
            rearmed++;
            EXPECT_LT(e.stateTimer, 10.0);
            EXPECT_EQ(e.facing, 1);
        }
    }
    EXPECT_GT(rearmed, 5);
}

// For the Gunner and Flamer rows, start plus steps always comes to 21 (0 + 21, 9 + 12, 15 + 6, 19
// + 2), so the aim ends at the same mark whatever the start. The Grenadier takes 7 steps from 0.
// Every aim ends Attacking with the timer cleared.
TEST_F(Enemies, AimLastsUntilTheTimerPassesItsMark)
{
    playerX = 1000.0; // far outside every window, so nothing re-arms the aim
    struct Case { int kind; double start; int steps; };
    const Case cases[] = {
        {Gunner, 0, 21}, {Gunner, 9, 12}, {Flamer, 15, 6}, {Flamer, 19, 2}, {Grenadier, 0, 7},
    };
    for (const Case& c : cases) {
        Enemy e = enemyOf(c.kind, 640.0, 223.0, 1, Aiming);
        e.stateTimer = c.start;
        int steps = 0;
        // The cap of 100 ends the loop should the aim never end.
        while (e.state == Aiming && steps < 100) {
            e.update();
            steps++;
        }
        EXPECT_EQ(steps, c.steps) << c.kind;
        EXPECT_EQ(e.state, Attacking);
        EXPECT_EQ(e.stateTimer, 0.0);
    }
}

// From timer 20 a single update ends the aim and fires, leaving one puff by the muzzle. It lies at
// x 644 to 659 when facing right and 620 to 635 when facing left, and 9 to 24 px above the feet.
TEST_F(Enemies, AShotgunnerFiringLeavesSmokeAtItsMuzzle)
{
    playerX = 1000.0;
    for (int facing : {0, 1}) {
        smokePuffs.clear();
        Enemy e = enemyOf(Shotgunner, 640.0, 223.0, facing, Aiming);
        e.stateTimer = 20.0;
        e.update();
        ASSERT_EQ(e.state, Attacking);
        ASSERT_EQ(smokePuffs.size(), 1u);
        double lo = facing ? 644 : 620;
        EXPECT_GE(smokePuffs[0].x, lo);
        EXPECT_LE(smokePuffs[0].x, lo + 15);
        EXPECT_GE(smokePuffs[0].y, 199.0);
        EXPECT_LE(smokePuffs[0].y, 214.0);
    }
}

// Even holding weapon 2, and whether walking or idle, the captive never aims or attacks with the
// player 10 px away.
TEST_F(Enemies, TheCaptiveNeverAttacks)
{
    playerX = 650.0;
    for (int i = 0; i < 2000; i++) {
        Enemy e = enemyOf(Captive, 640.0, 223.0, 1, i % 2 ? Walking : Idle);
        e.weapon = 2;
        e.think();
        ASSERT_NE(e.state, Aiming);
        ASSERT_NE(e.state, Attacking);
    }
}

// A Grenadier that is walking or idle, with the player up to 95 px to its right, now and then
// turns its back on him. At 96 px, or while attacking, it never does.
TEST_F(Enemies, TheGrenadierBacksAwayFromACloseTarget)
{
    struct Case { int dx; int state; bool turns; };
    const Case cases[] = {
        {50, Walking, true}, {95, Idle, true}, {96, Walking, false}, {50, Attacking, false},
    };
    for (const Case& c : cases) {
        playerX = 640.0 + c.dx; // to its right
        int turned = 0;
        for (int i = 0; i < 300; i++) {
            Enemy e = enemyOf(Grenadier, 640.0, 223.0, 1, c.state);
            e.think();
            turned += e.facing == 0;
        }
        if (c.turns)
            EXPECT_GT(turned, 10) << c.dx;
        else
            EXPECT_EQ(turned, 0) << c.dx;
    }
}

// The platform at column 21, row 6, lies ahead of an enemy at 640 facing right. Brawlers and
// Gunners jump only when the player is higher and a platform lies ahead. A Brute also leaps at a
// player 60 px off on the same level, but not at 64. The captive hops regardless. Every jump
// starts at vy -8.
TEST_F(Enemies, JumpsNeedTheirKindsConditions)
{
    level.solidGrid[21][6] = 1; // a platform one row up, ahead of an enemy at x 640 facing right
    struct Case { int kind; double playerY; double playerX; bool platform; bool jumps; };
    const Case cases[] = {
        {Brawler, 191, 900, true, true},
        {Brawler, 223, 900, true, false},   // the player is not higher
        {Brawler, 191, 900, false, false},  // nothing to jump onto
        {Gunner, 191, 900, true, true},
        {Brute, 223, 700, false, true},     // leaps at a player close by to stomp him
        {Brute, 223, 704, false, false},
        {Brute, 191, 900, true, true},
        {Captive, 223, 1000, false, true},  // hops now and then, wherever it is
    };
    for (const Case& c : cases) {
        // The cell is set or cleared for each row, since the world is not reset inside this loop.
        level.solidGrid[21][6] = c.platform ? 1 : 0;
        playerX = c.playerX;
        playerY = c.playerY;
        int jumps = 0;
        for (int i = 0; i < 2000; i++) {
            Enemy e = enemyOf(c.kind, 640.0, 223.0, 1, Walking);
            // 9 is the highest aggression makeEnemy can draw.
            e.aggression = 9;
            e.think();
            if (e.state == Jumping) {
                jumps++;
                EXPECT_EQ(e.vy, -8.0);
            }
        }
        if (c.jumps)
            EXPECT_GT(jumps, 0) << c.kind << " " << c.playerX;
        else
            EXPECT_EQ(jumps, 0) << c.kind << " " << c.playerX;
    }
}

// Facing left with vx 8, the Gunner only loses 0.2, down to 7.8. Facing right, the same speed is
// cut to its maxSpeed of 4. The clamp works in the walking direction alone.
TEST_F(Enemies, WalkingIsClampedOnlyInTheWalkingDirection)
{
    playerX = 1000.0;
    Enemy left = enemyOf(Gunner, 640.0, 223.0, 0, Walking);
    left.vx = 8.0;
    Enemy right = enemyOf(Gunner, 640.0, 223.0, 1, Walking);
    right.vx = 8.0;
    left.think();
    right.think();
    EXPECT_DOUBLE_EQ(left.vx, 7.8);
    EXPECT_EQ(right.vx, 4.0);
}

TEST_F(Enemies, BodiesWrapAroundTheRing)
{
    stopSpawning();
    playerX = 300.0;
    Enemy e = enemyOf(Brawler, 1279.0, 223.0, 1, Jumping);
    e.vx = 3.0;
    e.update();
    EXPECT_NEAR(e.x, 2.2, 1e-9); // 1279 + 3.2 - 1280
    e = enemyOf(Brawler, 1.0, 223.0, 0, Jumping);
    e.vx = -3.0;
    e.update();
    EXPECT_NEAR(e.x, 1277.8, 1e-9);
}

// The floor is in row 7 with a full row of tiles above it. A jump at vy -8 from 223 lands on row 6
// at 191, but cannot reach row 5 and falls back to 223. Either way it ends with vy 0 and Walking.
TEST_F(Enemies, AJumpFromTheFloorReachesOneRowUpButNotTwo)
{
    playerX = 1000.0;
    playerY = 223.0;
    for (int row : {6, 5}) {
        // The grid is cleared so each pass sees only its two rows.
        std::memset(level.solidGrid, 0, sizeof level.solidGrid);
        for (int c = 0; c < levelColumns; c++) {
            level.solidGrid[c][7] = 1;
            level.solidGrid[c][row] = 1;
        }
        Enemy e = enemyOf(Gunner, 640.0, 223.0, 1, Jumping);
        e.vy = -8.0;
        int ticks = 0;
        while (e.state == Jumping && ticks < 100) {
            e.update();
            ticks++;
        }
        EXPECT_EQ(e.y, row == 6 ? 191.0 : 223.0) << row;
        EXPECT_EQ(e.vy, 0.0);
        EXPECT_EQ(e.state, Walking);
    }
}

// Facing right, vx -0.2 plus the jump's 0.2 is exactly 0 on landing. A landing with no horizontal
// speed ends Idle rather than Walking.
TEST_F(Enemies, ALandingWithoutSpeedEndsIdle)
{
    playerX = 1000.0;
    Enemy e = enemyOf(Gunner, 640.0, 216.0, 1, Jumping);
    e.landRow = 6;
    e.vy = 8.0;
    e.vx = -0.2; // the jump's acceleration brings it to exactly 0
    e.update();
    EXPECT_EQ(e.y, 223.0);
    EXPECT_EQ(e.vx, 0.0);
    EXPECT_EQ(e.state, Idle);
}

// Column 20 has tiles in rows 3 and 5. The inert enemy starts on row 3 at 95, and after 60 updates
// it stands on row 5 at 32 * 5 - 1 = 159, not on the floor.
TEST_F(Enemies, AnEnemyMadeOnAHighPlatformDropsToTheOneBelow)
{
    // Its landing memory starts at row 6, so a platform above that is not landed on at
    // first: it sinks through to the next top.
    level.solidGrid[20][3] = 1;
    level.solidGrid[20][5] = 1;
    Enemy e = inertEnemy(645.0, 95.0);
    e.landRow = 6;
    playerX = 1000.0;
    for (int i = 0; i < 60; i++)
        e.update();
    EXPECT_EQ(e.y, 159.0);
}

// The update that finds health 0 sets Dying, and 40 updates later the state is Removed.
TEST_F(Enemies, ADyingEnemyIsRemovedInItsFortiethTick)
{
    playerX = 1000.0;
    Enemy e = enemyOf(Gunner, 640.0);
    e.health = 0;
    e.update(); // the tick of its death
    ASSERT_EQ(e.state, Dying);
    int ticks = 0;
    while (e.state == Dying && ticks < 100) {
        e.update();
        ticks++;
    }
    EXPECT_EQ(ticks, 40);
    EXPECT_EQ(e.state, Removed);
}

// From column 20, facing right finds a tile in columns 20 to 22 but not in 23 or 19. Facing left
// finds 18 but not 17.
TEST_F(Enemies, APlatformAheadIsLookedForInTheFacingDirection)
{
    // An enemy at x 640 (column 20) on the floor looks at row 6.
    struct Case { int column; int facing; int ahead; };
    const Case cases[] = {
        {20, 1, 1}, {22, 1, 1}, {23, 1, 0}, {19, 1, 0}, {18, 0, 1}, {17, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(level.solidGrid, 0, sizeof level.solidGrid);
        level.solidGrid[c.column][6] = 1;
        Enemy e = enemyOf(Brawler, 640.0, 223.0, c.facing);
        EXPECT_EQ(e.platformAhead(), c.ahead) << c.column << " " << c.facing;
    }
    // Across the seam.
    std::memset(level.solidGrid, 0, sizeof level.solidGrid);
    level.solidGrid[1][6] = 1;
    // x 1250 is column 39. Looking right, column 1 lies two columns on across the seam, so the
    // search wraps.
    EXPECT_EQ(enemyOf(Brawler, 1250.0, 223.0, 1).platformAhead(), 1);
}

// Each picture is filled with its own colour, so one screen pixel shows which frame was drawn.
// Frames are indexed [kind - 1][row][frame], and each sample point is placed from the enemy's x
// minus the player's 640.
TEST_F(Enemies, EnemiesAreDrawnWithTheirWeapons)
{
    // useTestScreen is called again before each later draw, so a pixel can only come from the draw
    // that follows it.
    useTestScreen();
    playerX = 640.0;
    // Row 5, frame 1 of the Brute is the attack frame checked below.
    fakePicture(enemyFrames[Brute - 1][5][1], 48, 64, 255, 0, 0);
    fakePicture(enemyFrames[Flamer - 1][4][0], 24, 32, 0, 255, 0);
    fakePicture(gun04Frames[1][2], 40, 8, 0, 0, 255);
    fakePicture(enemyFrames[Brawler - 1][7][2], 24, 32, 255, 255, 0);

    // A Brute in its attack shows the attack row's frame 1, whatever its counter says.
    Enemy brute = enemyOf(Brute, 660.0, 223.0, 0, Attacking);
    brute.draw();
    EXPECT_EQ(brute.animFrame, 1.0);
    EXPECT_EQ(screenPixel(660 - 640 + 136, 223 - 63), screenColour(255, 0, 0));

    // A Flamer's flame picks its frame from the attack counter: 10 / 5 % 3 = 2.
    useTestScreen();
    Enemy flamer = enemyOf(Flamer, 600.0, 223.0, 1, Attacking);
    flamer.stateTimer = 10.0;
    flamer.draw();
    int sx = 600 - 640 + 148;
    EXPECT_EQ(screenPixel(sx, 223 - 31), screenColour(0, 255, 0));
    // The flame picture shows 24 px right of the body's sample point, in the blue of
    // gun04Frames[1][2].
    EXPECT_EQ(screenPixel(sx + 24, 223 - 28), screenColour(0, 0, 255));

    // A dying Brawler facing left uses row 7.
    useTestScreen();
    Enemy dying = enemyOf(Brawler, 700.0, 191.0, 0, Dying);
    // 2.5 selects frame 2 of row 7.
    dying.animFrame = 2.5;
    dying.draw();
    EXPECT_EQ(screenPixel(700 - 640 + 148, 191 - 31), screenColour(255, 255, 0));

    // Nothing at all for a removed one.
    useTestScreen();
    dying.state = Removed;
    dying.draw();
    // This spot showed the dying frame before the fresh screen; a removed enemy leaves it at 0.
    EXPECT_EQ(screenPixel(700 - 640 + 148, 191 - 31), 0u);
}
