#pragma once
// The player's weapons: fists and the one power weapon he may carry.

extern int playerWeapon;
extern int pendingWeapon;
extern int weaponAmmo;
extern int weaponAmmoFull;
extern int punchLanded;
extern int usedOtherWeaponThisGame;

// Ammunition a weapon comes with (0 for fists).
int weaponAmmoFor(int weapon);
// Y takes the pending weapon into the hand.
void equipStep();
// One frame of the attack while the player is attacking.
void attackStep();
// Where the player's shots leave the gun, wrapped onto the ring.
int muzzleX();
