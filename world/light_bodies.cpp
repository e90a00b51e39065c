// Grenades and weapon pickups, which fly, bounce and slide; blood and smoke, which only age.

#include "world/entities.h"

#include "assets/assets.h"
#include "game/player.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "shell/shell.h"

#include <cmath>
#include <cstdlib>


// Grenades and pickups share this flight: a strong sideways drag that stops them dead
// once slow, and a bounce that dies out after one rebound.
template <typename Body> static void moveLightBody(Body& body)
{
    body.x += body.vx;
    if (body.x > 1280.0)
        body.x -= 1280;
    if (body.x < 0)
        body.x += 1280;

    if (body.vx > 1.0)
        body.vx -= 0.22;
    else if (body.vx < -1.0)
        body.vx += 0.22;
    else
        body.vx = 0;

    body.y += body.vy;
    body.vy += body.gravity;
    if (body.vy > body.maxFall)
        body.vy = body.maxFall;

    if (body.vy > 0) {
        int row = landOrRecord(body.x, body.y, body.landRow);
        if (row >= 0) {
            body.vy = body.vy * -0.5;
            if (body.vy >= -2.0)
                body.vy = 0;
            body.y = 32.0 * row - 1;
        }
    }
}

void WeaponPickup::update()
{
    moveLightBody(*this);
    Uint32 age = platformTicks() - spawnTicks;
    // The first second keeps a weapon dropped at the player's feet from being taken at once.
    if (age > 1000 && wrappedDistanceX(x, playerX) < 32 && distanceY(y, playerY) < 30) {
        alive = 0;
        pendingWeapon = weaponType;
    }
    if (age > 5000)
        alive = 0;
}

void WeaponPickup::draw() const
{
    if (weaponType < 2 || weaponType > 5)
        return;
    Uint32 age = platformTicks() - spawnTicks;
    // Blinking warns that the weapon is about to go.
    if (age > 2999 && age % 1000 <= 200)
        return;
    drawPicture(gunIcons[weaponType - 2], screenXNear(x, 148), (int)y - 9);
}

void Grenade::update()
{
    moveLightBody(*this);
    if (fuseState != 2 && platformTicks() - thrownAt > 2000) {
        fuseState = 2;
        playSound(explosionSound);
    }
}

void Grenade::draw() const
{
    drawPicture(grenadePicture, screenXNear(x, 148), (int)y - 23);
}

void Grenade::explode()
{
    for (int i = 0; i < 15; i++) {
        int sx = (int)x + std::rand() % 96 - 48;
        if (sx < 0)
            sx += 1280;
        else if (sx >= 1280)
            sx -= 1280;
        int sy = (int)y + std::rand() % 96 - 60;
        smokePuffs.push_back(SmokePuff(sx, sy));
    }

    long long dx = wrappedDistanceX(x, playerX);
    long long dy = distanceY(y, playerY);
    int d = (int)std::sqrt((double)(dx * dx + dy * dy));
    if (d <= 54) {
        playerVY = -6.0;
        playerVX = directionTo(x, playerX) == 1 ? 8.0 : -8.0;
        if (powerActive != 1)
            playerHealth -= 20;
        if (playerHealth < 0)
            playerHealth = 0;
    }

    if (thrownByPlayer == 1) {
        if (hitSomething == 1)
            gameStats.hitsWeapon5 += 1;
        else
            gameStats.missesWeapon5 += 1;
    }
}

void BloodDrop::update()
{
    frame += 1.0;
}

void SmokePuff::update()
{
    frame += 0.5;
    y -= 4.0;
}

// A particle made this tick still holds frame -1 until the world pass ages it.
static void drawParticle(SDL_Surface* const frames[3], double x, double y, double frame)
{
    if (frame >= 3.0)
        return;
    int cell = (int)frame;
    if (cell < 0)
        return;
    drawPicture(frames[cell], screenXParticle(x), (int)y - 4);
}

void BloodDrop::draw() const
{
    drawParticle(bloodFrames, x, y, frame);
}

void SmokePuff::draw() const
{
    drawParticle(smokeFrames, x, y, frame);
}
