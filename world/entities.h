#pragma once
// Everything in the level besides the player: records, lists, ring geometry, notices.

#include <SDL.h>
#include <cstdint>
#include <vector>

enum EnemyState {
    Removed = 0, Idle = 1, Walking = 2, Jumping = 3, Dying = 4, Attacking = 5, Aiming = 6
};

enum EnemyKind {
    Brawler = 1, Gunner = 2, Shotgunner = 3, Flamer = 4, Grenadier = 5, Brute = 6, Captive = 7
};

struct BodyPhysics {
    double accel = 0.2;
    double gravity = 0.8;
    double maxSpeed = 4.0;
    double maxFall = 8.0;
};

struct Enemy : BodyPhysics {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    // Drawing pins the Brute's attack pose, so the one field draw() writes is mutable.
    mutable double animFrame = 0;
    double stateTimer = 0;
    int32_t landRow = 6;
    int32_t health = 100;
    int32_t facing = 0;
    int32_t state = Idle;
    int32_t aggression = 0;
    int32_t weapon = 1;
    int32_t kind = Brawler;

    void setKind(int newKind);
    void think();
    void update();
    void draw() const;
    int isOnGround() const;
    int platformAhead() const;
};

struct WeaponPickup : BodyPhysics {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    int32_t landRow = 7;
    int32_t alive = 1;
    int32_t weaponType = 0;
    uint32_t spawnTicks = 0;

    WeaponPickup();
    void update();
    void draw() const;
};

struct Grenade : BodyPhysics {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    int32_t landRow = 7;
    int32_t fuseState = 1;
    int32_t thrownByPlayer = 0;
    int32_t hitSomething = 0;
    uint32_t thrownAt = 0;

    Grenade();
    void update();
    void draw() const;
    void explode();
};

struct BloodDrop {
    double x, y, frame;
    BloodDrop(int x, int y);
    void update();
    void draw() const;
};

struct SmokePuff {
    double x, y, frame;
    SmokePuff(int x, int y);
    void update();
    void draw() const;
};

extern std::vector<Enemy> enemies;
extern std::vector<WeaponPickup> pickups;
extern std::vector<Grenade> grenades;
extern std::vector<SmokePuff> smokePuffs;
extern std::vector<BloodDrop> bloodDrops;
extern std::vector<int32_t> noticeQueue;
extern uint32_t noticeShownAt;

void queueNotice(int id);

// Ring geometry: the level's 1280 pixels wrap.
int wrappedDistanceX(double a, double b);
int directionTo(double a, double b);
int distanceY(double y1, double y2);

// The two columns under a body's feet (8 pixels either side of its centre) and the row
// below its feet; columns are always brought back onto the ring.
int probeLeftColumn(double x);
int probeRightColumn(double x);
int probeRowBelow(double y);
// True when the cell is a platform top (exactly 1); rows outside 0..7 never are.
bool cellSolid(int column, int row);

// The landing test shared by enemies, pickups and grenades. Returns the row landed on,
// or -1 (then landRow has recorded the row).
int landOrRecord(double x, double y, int32_t& landRow);

// Screen placement with the seam rules.
int screenXNear(double x, int offset);
int screenXParticle(double x);

// Empties the five lists (a new game).
void clearWorldLists();

// The enemies' ground test applied to the player's feet.
int playerOnGround();

// The fighting pieces of an enemy's update, in the order the update runs them. Each
// acts on one enemy and may append particles, grenades and pickups, never enemies, so
// an update running on an element of `enemies` stays valid throughout.
void enemyWeaponStep(Enemy& enemy);
void bruteStomp(Enemy& enemy);
void playerAttackOn(Enemy& enemy);
void deathCheck(Enemy& enemy);
void captiveRules(Enemy& enemy);
void grenadeBlastsOn(Enemy& enemy);

// A puff at the muzzle of a gun held at (px, py) facing that way (1 right, 0 left).
void addMuzzleSmoke(int px, int py, int facing);
