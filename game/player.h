#pragma once
// The player and the play mode.

#include <SDL.h>

enum PlayerState {
    PlayerGone = 0, PlayerStanding = 1, PlayerWalking = 2, PlayerJumping = 3,
    PlayerDying = 4, PlayerAttacking = 5
};

extern double playerX;
extern double playerY;
extern double playerVX;
extern double playerVY;
extern int playerState;
extern int playerFacing;
extern int playerHealth;
extern double animPhase;
extern double actionTimer;
extern int fallRow;
extern int attackHeld;
extern int startReleased;
extern int powerActive;
extern int jumpedThisGame;
extern int endState;
extern Uint32 endStateSince;

void runPlay();

// The pieces of a play frame, in frame order (exposed for the tests).
void playHorizontalControl();
void playJumpAndAttackStart();
void playMove();
void playAnimationStep();
void playGameEnd();
void playMoonDrift();
