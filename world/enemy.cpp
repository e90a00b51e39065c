// The enemies: how one is made, what each kind decides, how it moves and how it looks.

#include "world/entities.h"
#include "world/world_pass.h"

#include "assets/assets.h"
#include "game/level.h"
#include "game/player.h"
#include "shell/shell.h"

#include <cstdlib>

Enemy makeEnemy()
{
    Enemy e;
    e.aggression = std::rand() % 10;
    // It turns up just off screen on either side, already facing the player.
    if (std::rand() & 1) {
        e.facing = 0;
        e.x = playerX + 190.0;
    } else {
        e.facing = 1;
        e.x = playerX - 190.0;
    }
    if (e.x < 0)
        e.x += 1280;
    else if (e.x >= 1280)
        e.x -= 1280;

    int row = std::rand() % 8;
    // Just below 0 the wrap can round up to exactly 1280.0, which is column 0.
    int column = ((int)e.x / 32) % levelColumns;
    // Any tile counts as ground here, unlike in landing, so it may start inside a
    // platform's body and drop to the next top below.
    while (row <= 6 && level.solidGrid[column][row] == 0)
        row++;
    e.y = 32 * row - 1;

    if (std::rand() % 2 == 0)
        e.setKind(Brawler);
    else
        e.setKind(2 + std::rand() % 4);
    return e;
}

void Enemy::setKind(int newKind)
{
    kind = newKind;
    switch (newKind) {
    case Brawler:
        maxSpeed = 6.0;
        weapon = 1;
        break;
    case Gunner:
    case Shotgunner:
    case Flamer:
    case Grenadier:
        weapon = newKind;
        break;
    case Brute:
        maxSpeed = 2.0;
        health = 1000;
        weapon = 1;
        break;
    case Captive:
        health = 200;
        maxSpeed = 1.0;
        break;
    default:
        break;
    }
}

namespace {

// How each hostile kind starts an attack and how restless it is.
struct KindRules {
    int minDx, maxDx, maxDy;
    int attackChance;
    int nextState;             // Attacking for the fists, Aiming for the guns
    int timerBase, timerSpread; // stateTimer on an attack start; no draw when the spread is 0
    int startWalkChance;
    int aggressionDivisor;
    int stopChance;
};

const KindRules kindRules[7] = {
    {25, 39, 29, 3, Attacking, 0, 0, 10, 1, 100},  // Brawler
    {9, 159, 32, 20, Aiming, 0, 10, 15, 2, 70},    // Gunner
    {33, 95, 32, 25, Aiming, 0, 10, 20, 2, 70},    // Shotgunner
    {13, 95, 32, 5, Aiming, 15, 5, 5, 2, 20},      // Flamer
    {65, 159, 64, 50, Aiming, 0, 0, 5, 2, 60},     // Grenadier
    {0, 31, 32, 25, Aiming, 0, 10, 10, 4, 30},     // Brute
    {0, 0, 0, 0, Idle, 0, 0, 100, 1, 100},         // Captive: never attacks
};

} // namespace

void Enemy::think()
{
    if (kind < Brawler || kind > Captive)
        return;
    const KindRules& rules = kindRules[kind - 1];
    int dx = wrappedDistanceX(x, playerX);
    int dy = distanceY(y, playerY);

    if (kind != Captive && state != Removed && state != Dying && state != Attacking
        && dx >= rules.minDx && dx <= rules.maxDx && dy <= rules.maxDy
        && std::rand() % rules.attackChance == 0 && playerState != PlayerGone) {
        stateTimer = rules.timerBase;
        if (rules.timerSpread > 0)
            stateTimer = rules.timerBase + std::rand() % rules.timerSpread;
        facing = directionTo(x, playerX);
        state = rules.nextState;
    }

    // Too close for a good throw: turn away and make room.
    if (kind == Grenadier && dx <= 95 && state != Attacking && std::rand() % 5 == 0
        && facing == directionTo(x, playerX))
        facing = 1 - facing;

    if (state == Idle) {
        if (std::rand() % rules.startWalkChance == 0) {
            if (kind == Captive)
                facing = std::rand() % 2;
            else
                facing = directionTo(x, playerX);
            state = Walking;
        }
    } else if (state == Walking || state == Jumping) {
        // Only the walking direction is clamped, so a blow can still carry an enemy
        // faster than it walks.
        if (facing == 0) {
            vx -= accel;
            if (vx < -maxSpeed)
                vx = -maxSpeed;
        } else {
            vx += accel;
            if (vx > maxSpeed)
                vx = maxSpeed;
        }

        bool jump;
        if (kind == Captive) {
            jump = std::rand() % 100 == 0 && isOnGround();
        } else if (kind == Brute) {
            // The Brute also leaps at a player close by, to land on him.
            jump = std::rand() % 10 <= aggression / rules.aggressionDivisor && isOnGround()
                && state == Walking
                && ((y > playerY && platformAhead()) || dx <= 63);
        } else {
            jump = std::rand() % 10 <= aggression / rules.aggressionDivisor && y > playerY
                && platformAhead() && isOnGround() && state == Walking;
        }
        if (jump) {
            state = Jumping;
            vy = -8.0;
            playSound(jumpSound);
        }

        if (std::rand() % rules.stopChance == 0 && state == Walking)
            state = Idle;
    }
}

// Slows a body that is not walking; the dead band stops it instead of letting it
// swing around zero.
static void brake(Enemy& e)
{
    if (e.vx > 0)
        e.vx -= e.accel;
    else if (e.vx < 0)
        e.vx += e.accel;
    if (e.vx > -0.2 && e.vx < 0.2)
        e.vx = 0;
}

void Enemy::update()
{
    think();

    x += vx;
    if (x > 1280.0)
        x -= 1280;
    if (x < 0)
        x += 1280;
    y += vy;
    vy += gravity;
    if (vy > maxFall)
        vy = maxFall;

    if (vy > 0) {
        int row = landOrRecord(x, y, landRow);
        if (row >= 0) {
            vy = 0;
            y = 32.0 * row - 1;
            if (state == Jumping) {
                state = vx != 0 ? Walking : Idle;
                if (kind == Brute)
                    bruteStomp(*this);
            }
        }
    }

    switch (state) {
    case Idle:
        brake(*this);
        animFrame += 0.1;
        if (animFrame >= 4.0)
            animFrame = 0;
        break;
    case Walking:
        animFrame += 0.2;
        if (animFrame >= 4.0)
            animFrame = 0;
        if (animFrame >= 0 && animFrame < 0.2)
            playSound(tacTicSounds[0]);
        else if (animFrame >= 2.0 && animFrame < 2.2)
            playSound(tacTicSounds[1]);
        break;
    case Jumping:
        animFrame = 0;
        break;
    case Dying:
        brake(*this);
        animFrame += 0.3;
        if (animFrame >= 2.0)
            animFrame = 0;
        stateTimer += 0.1;
        if (stateTimer > 4.0)
            state = Removed;
        break;
    case Aiming:
        brake(*this);
        animFrame = 0;
        stateTimer += 1.0;
        if (stateTimer > 20.0 || (stateTimer > 6.0 && kind == Grenadier)) {
            stateTimer = 0;
            state = Attacking;
            if (weapon == 3)
                addMuzzleSmoke((int)x, (int)y, facing);
        }
        break;
    case Attacking:
        brake(*this);
        animFrame = 0;
        stateTimer += 1.0;
        enemyWeaponStep(*this);
        break;
    default:
        break;
    }

    if (playerState == PlayerAttacking)
        playerAttackOn(*this);
    deathCheck(*this);
    if (kind == Captive)
        captiveRules(*this);
    grenadeBlastsOn(*this);
}

int Enemy::isOnGround() const
{
    int yi = (int)y;
    if ((yi + 1) % 32 != 0)
        return 0;
    int row = (yi + 1) / 32;
    return cellSolid(probeLeftColumn(x), row) || cellSolid(probeRightColumn(x), row);
}

int Enemy::platformAhead() const
{
    int row = (int)y / 32;
    int column = (int)x / 32;
    int step = facing == 1 ? 1 : -1;
    for (int i = 0; i < 3; i++) {
        int c = ((column + i * step) % levelColumns + levelColumns) % levelColumns;
        if (cellSolid(c, row))
            return 1;
    }
    return 0;
}


static int stateRowPair(int state)
{
    switch (state) {
    case Walking:
    case Aiming: return 2;
    case Jumping:
    case Attacking: return 4;
    case Dying: return 6;
    default: return 0;
    }
}

static int wrapWeaponX(int x)
{
    if (x < 0)
        return x + 1280;
    if (x > 1279)
        return x - 1280;
    return x;
}

void Enemy::draw() const
{
    if (state == Removed || kind < Brawler || kind > Captive)
        return;
    if (kind == Brute && state == Attacking)
        animFrame = 1.0;

    int row = stateRowPair(state) + (facing == 0 ? 1 : 0);
    int column = (int)animFrame;
    int sx, sy;
    if (kind == Brute) {
        sx = screenXNear(x, 136);
        sy = (int)y - 63;
    } else {
        sx = screenXNear(x, 148);
        sy = (int)y - 31;
    }
    if (column >= 0 && column < 4)
        drawPicture(enemyFrames[kind - 1][row][column], sx, sy);

    if (state != Attacking)
        return;
    int side = facing == 1 ? 1 : 0;
    switch (weapon) {
    case 1:
        if (kind == Brawler) {
            int frame = (int)stateTimer - 1;
            if (frame >= 0 && frame < 3)
                drawPicture(gun01Frames[side][frame], wrapWeaponX(side ? sx + 23 : sx - 23), sy);
        }
        break;
    case 2: {
        // The tracer flickers, so its height is drawn anew every frame.
        int jitter = std::rand() % 3;
        drawPicture(gun02Picture, wrapWeaponX(side ? sx + 26 : sx - 31), sy + 18 + jitter);
        break;
    }
    case 3:
        drawPicture(gun03Frames[side], wrapWeaponX(side ? sx + 20 : sx - 15), sy + 14);
        break;
    case 4:
        drawPicture(gun04Frames[side][((int)stateTimer / 5) % 3], wrapWeaponX(side ? sx + 24 : sx - 64),
               (int)y - 28);
        break;
    default:
        break;
    }
}
