/*
 * Holds the world's shared lists and the ring geometry every body relies on. X wraps on a
 * 1280-pixel ring, so distance and direction take the shorter way round, and the tile probes turn
 * positions into grid columns and rows. landOrRecord joins those probes to each body's landRow to
 * make one-way platforms. The screen helpers place a body relative to the player across the seam.
 */
#include "world/entities.h"

#include "game/level.h"
#include "game/player.h"
#include "platform/platform.h"

#include <cstdlib>

std::vector<Enemy> enemies;
std::vector<WeaponPickup> pickups;
std::vector<Grenade> grenades;
std::vector<SmokePuff> smokePuffs;
std::vector<BloodDrop> bloodDrops;
std::vector<int32_t> noticeQueue;
// Stamped only when a notice reaches an empty queue, so it times the notice at the front.
uint32_t noticeShownAt = 0;

void queueNotice(int id)
{
    // A notice queued behind others gets its clock when it reaches the front.
    if (noticeQueue.empty())
        noticeShownAt = platformTicks();
    noticeQueue.push_back(id);
}

// The two ways round the ring from a to b.
static void ringWays(double a, double b, double& left, double& right)
{
    // Left is the way through decreasing x and right the way through increasing x; a=100, b=1200
    // gives left 180 and right 1100.
    if (a <= b) {
        left = a + (1280 - b);
        right = b - a;
    } else {
        left = a - b;
        right = b + (1280 - a);
    }
}

int wrappedDistanceX(double a, double b)
{
    double left, right;
    ringWays(a, b, left, right);
    // Truncated toward zero, so 179.9 gives 179.
    return (int)(left < right ? left : right);
}

int directionTo(double a, double b)
{
    double left, right;
    ringWays(a, b, left, right);
    // A tie at exactly 640 apart picks 1, the increasing way.
    return left >= right ? 1 : 0;
}

int distanceY(double y1, double y2)
{
    // Each value is truncated before subtracting, so 10.9 and 10.1 are 0 apart.
    return std::abs((int)y1 - (int)y2);
}

// Every body lives in 0..1280, so this only ever turns -1 into 39 and 40 into 0; the
// general form keeps a stray coordinate from indexing outside the grid.
static int ringColumn(int column)
{
    column %= levelColumns;
    return column < 0 ? column + levelColumns : column;
}

static int floorDivide(int a, int b)
{
    int q = a / b;
    // C++ division truncates toward zero: x=5 gives 5-8=-3, and -3/32 is 0, but the floor is -1,
    // which ringColumn then wraps to the last column.
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int probeLeftColumn(double x)
{
    return ringColumn(floorDivide((int)x - 8, 32));
}

int probeRightColumn(double x)
{
    // With x at 0 or more, x+8 is never negative, so plain division already floors.
    return ringColumn(((int)x + 8) / 32);
}

int probeRowBelow(double y)
{
    // Feet at y=31 probe (31+1)/32 = row 1, the row just under them.
    return ((int)y + 1) / 32;
}

bool cellSolid(int column, int row)
{
    if (row < 0 || row >= levelRows || column < 0 || column >= levelColumns)
        return false;
    return level.solidGrid[column][row] == 1;
}

int landOrRecord(double x, double y, int32_t& landRow)
{
    int row = probeRowBelow(y);
    // Lands only when the probe has reached a deeper row than the one recorded. Feet at y=62 probe
    // row 1; if they fall to y=70 they probe row 2, and a solid cell there puts them on y=63.
    // landRow is not written on a landing, so a resting body lands again on each later tick.
    if (row > landRow && (cellSolid(probeLeftColumn(x), row) || cellSolid(probeRightColumn(x), row)))
        return row;
    // Remembering the row only while falling is what makes platforms one-way.
    landRow = row;
    return -1;
}

int screenXNear(double x, int offset)
{
    int sx = (int)x - (int)playerX + offset;
    // Across the seam a body near the far end is moved a ring-length over: playerX 100, x 1200 and
    // offset 148 give 1248, then -32.
    if (playerX < 320.0 && x > 960.0)
        sx -= 1280;
    else if (playerX > 960.0 && x < 320.0)
        sx += 1280;
    return sx;
}

int screenXParticle(double x)
{
    // Particles use a fixed offset of 156 and a narrower 200-pixel band at each end.
    int sx = (int)(x - playerX) + 156;
    if (playerX < 200.0 && x > 1080.0)
        sx -= 1280;
    else if (playerX > 1080.0 && x < 200.0)
        sx += 1280;
    return sx;
}

void clearWorldLists()
{
    enemies.clear();
    smokePuffs.clear();
    bloodDrops.clear();
    grenades.clear();
    pickups.clear();
}

int playerOnGround()
{
    // Grounded only when the feet sit exactly one pixel above a row boundary, as y=63 does.
    int yi = (int)playerY;
    if ((yi + 1) % 32 != 0)
        return 0;
    int row = (yi + 1) / 32;
    return cellSolid(probeLeftColumn(playerX), row) || cellSolid(probeRightColumn(playerX), row);
}

WeaponPickup::WeaponPickup()
{
    // The pickup starts with a random sideways speed from -8 to 7 and an upward toss.
    vx = std::rand() % 16 - 8;
    vy = -8.0;
    spawnTicks = platformTicks();
}

Grenade::Grenade()
{
    thrownAt = platformTicks();
}

// Starting at -1, a blood drop ages to 0, 1 and 2 and is dropped at 3, so it survives three
// passes.
BloodDrop::BloodDrop(int x0, int y0) : x(x0), y(y0), frame(-1.0) {}

SmokePuff::SmokePuff(int x0, int y0) : x(x0), y(y0), frame(-1.0) {}
