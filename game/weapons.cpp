/*
 * Keeps the player's weapon state and plays an attack one frame at a time. equipStep takes a
 * weapon waiting in pendingWeapon into the hand with its full ammunition. attackStep then counts
 * actionTimer up each frame, fires on the frames each weapon uses, spends ammunition and returns
 * the player to standing, falling back to fists once the ammunition runs out.
 */
#include "game/weapons.h"

#include "assets/assets.h"
#include "game/player.h"
#include "persist/statistics.h"
#include "shell/buttons.h"
#include "world/entities.h"

#include <cstdlib>

int playerWeapon = 1;
int pendingWeapon = 0;
int weaponAmmo = 0;
int weaponAmmoFull = 1;
int punchLanded = 0;
int usedOtherWeaponThisGame = 0;

namespace {

void puffAtMuzzle()
{
    // The x offset is drawn before the y offset.
    int x = muzzleX() + std::rand() % 4;
    int y = (int)playerY + std::rand() % 6 - 15;
    smokePuffs.push_back(SmokePuff(x, y));
}

// One use of the power weapon in hand; the last one puts the fists back in it.
// Returns true when it was the last.
bool spendAmmo()
{
    weaponAmmo -= 1;
    if (weaponAmmo <= 0) {
        playerWeapon = 1;
        return true;
    }
    return false;
}

} // namespace

int weaponAmmoFor(int weapon)
{
    switch (weapon) {
    case 2: return 750;
    case 3: return 30;
    case 4: return 500;
    case 5: return 10;
    default: return 0;
    }
}

void equipStep()
{
    if (!buttonHeld(ButtonY) || pendingWeapon <= 0)
        return;
    playerWeapon = pendingWeapon;
    pendingWeapon = 0;
    weaponAmmo = weaponAmmoFor(playerWeapon);
    // The full count is kept so that the HUD can show the rounds left as a share of it.
    weaponAmmoFull = weaponAmmo;
}

int muzzleX()
{
    int mx = (int)playerX;
    if (playerFacing == 0)
        mx -= 15;
    else if (playerFacing == 1)
        mx += 15;
    // A single wrap each way puts the muzzle back on the 1280-pixel ring: playerX 1270 facing 1
    // gives 1285, which becomes 5.
    if (mx >= 1280)
        mx -= 1280;
    if (mx < 0)
        mx += 1280;
    return mx;
}

void attackStep()
{
    animPhase = 0.0;
    // actionTimer counts attack frames from 1. The fist sound and the shotgun blast happen only on
    // frame 1.
    actionTimer += 1.0;

    if (playerWeapon == 1 && actionTimer == 1.0)
        playSound(shieldSound);

    if (playerWeapon == 3 && actionTimer == 1.0) {
        usedOtherWeaponThisGame = 1;
        puffAtMuzzle();
        puffAtMuzzle();
        if (spendAmmo())
            playerState = PlayerStanding;
        playSound(shotgunSound);
    }

    // The minigun and the flame let go of the B latch, so holding B fires on.
    if (playerWeapon == 2) {
        usedOtherWeaponThisGame = 1;
        attackHeld = 0;
        puffAtMuzzle();
        // The minigun spends one round every frame, so its 750 rounds last 750 frames of fire.
        if (spendAmmo())
            playerState = PlayerStanding;
        playSound(minigunSound);
    }

    if (playerWeapon == 4) {
        usedOtherWeaponThisGame = 1;
        attackHeld = 0;
        if (spendAmmo())
            playerState = PlayerStanding;
        playSound(flameSound);
    }

    // From frame 3 onward the fist attack ends and is tallied as a hit or a miss. A grenade is
    // thrown 20 above the player, at 6 forward and 8 upward.
    if (actionTimer > 2.0) {
        if (playerWeapon == 1) {
            playerState = PlayerStanding;
            if (punchLanded)
                gameStats.hitsWeapon1 += 1.0;
            else
                gameStats.missesWeapon1 += 1.0;
        } else if (playerWeapon == 5) {
            usedOtherWeaponThisGame = 1;
            Grenade grenade;
            grenade.x = playerX;
            grenade.y = playerY - 20.0;
            grenade.vx = playerFacing == 1 ? 6.0 : -6.0;
            grenade.vy = -8.0;
            grenade.thrownByPlayer = 1;
            grenades.push_back(grenade);
            spendAmmo();
            playerState = PlayerStanding;
        }
    }

    // Any attack still running after frame 6 ends, such as a shotgun blast that has rounds left.
    if (actionTimer > 6.0)
        playerState = PlayerStanding;
}
