/*
 * Runs one frame of play. runPlay empties the event queue, handles pause, then runs input,
 * movement, animation, the world pass, the end check, the moon drift and drawing, in that order.
 * The player's state sits in the globals below, shared with the rest of the game: Standing and
 * Walking lead to Jumping or Attacking, and a loss sets Dying, which turns into Gone. Five seconds
 * after a win (only a Captive is left) or a loss (health below 1), the statistics are saved and
 * the mode returns to the title.
 */
#include "game/player.h"

#include "assets/assets.h"
#include "game/game_achievements.h"
#include "game/level.h"
#include "game/scene.h"
#include "game/weapons.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "screens/stats_box.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "world/entities.h"
#include "world/world_pass.h"

double playerX = 0.0;
// 223 is 7 * 32 - 1, the height a landing on row 7 snaps to.
double playerY = 223.0;
double playerVX = 0.0;
double playerVY = 0.0;
int playerState = PlayerStanding;
int playerFacing = 1;
int playerHealth = 100;
double animPhase = 0.0;
double actionTimer = 0.0;
// The row the player was in when the current fall began; only a row below it can catch him.
int fallRow = 0;
// Set while B is held, so that holding B starts only one attack.
int attackHeld = 0;
int startReleased = 0;
int powerActive = 0;
int jumpedThisGame = 0;
// 0 while playing, 1 after a win, 2 after a loss, as set by playGameEnd.
int endState = 0;
Uint32 endStateSince = 0;

namespace {

bool rightHeld()
{
    return buttonHeld(ButtonRight) || buttonHeld(ButtonDownRight) || buttonHeld(ButtonUpRight);
}

bool leftHeld()
{
    return buttonHeld(ButtonLeft) || buttonHeld(ButtonDownLeft) || buttonHeld(ButtonUpLeft);
}

// A platform top under either of the two probe points at the player's feet.
bool solidUnderFeet()
{
    int row = probeRowBelow(playerY);
    return cellSolid(probeLeftColumn(playerX), row) || cellSolid(probeRightColumn(playerX), row);
}

// The end of a decided game, shared by a win and a loss once the five seconds are over.
void returnToTitle()
{
    // Lifetime statistics are added before the save, and before checkAchievementUnlocks reads
    // them.
    addGameToLifetimeStats();
    saveStatistics();
    Uint32 now = platformTicks();
    summaryShownAt = (int)now;
    gameMode = ModeTitle;
    checkAchievementUnlocks(now);
}

const Uint32 endDelayMilliseconds = 5000;

} // namespace

// Speed grows by 0.2 per frame up to 4, so full speed takes 20 frames. Right wins when both
// directions are held.
void playHorizontalControl()
{
    if (rightHeld()) {
        playerVX = 0.2 + playerVX;
        if (playerVX > 4.0)
            playerVX = 4.0;
        if (playerState == PlayerStanding)
            playerState = PlayerWalking;
        playerFacing = 1;
    } else if (leftHeld()) {
        playerVX = playerVX - 0.2;
        if (playerVX < -4.0)
            playerVX = -4.0;
        if (playerState == PlayerStanding)
            playerState = PlayerWalking;
        playerFacing = 0;
    } else {
        if (playerVX > 0)
            playerVX -= 0.2;
        if (playerVX < 0)
            playerVX += 0.2;
        // The dead band catches what steps of 0.2 cannot bring to exactly zero.
        if (playerVX < 0.2 && playerVX > -0.2) {
            playerVX = 0.0;
            if (playerState == PlayerWalking)
                playerState = PlayerStanding;
        }
    }
}

void playJumpAndAttackStart()
{
    int py = (int)playerY;
    // Landing sets playerY to row * 32 - 1, so feet resting on a row give (py + 1) % 32 == 0; for
    // example, 223 gives 224.
    bool onRowBoundary = (py + 1) % 32 == 0;
    if (buttonHeld(ButtonX) && (playerState == PlayerStanding || playerState == PlayerWalking) &&
        onRowBoundary && solidUnderFeet()) {
        // Gravity of 0.8 per frame brings -8 to zero after 10 frames.
        playerVY = -8.0;
        playerState = PlayerJumping;
        jumpedThisGame = 1;
        playSound(jumpSound);
    }

    // The latch clears only when B is released, so one press gives one attack.
    if (!buttonHeld(ButtonB))
        attackHeld = 0;
    if (buttonHeld(ButtonB) &&
        (playerState == PlayerStanding || playerState == PlayerWalking ||
         playerState == PlayerJumping) &&
        attackHeld == 0) {
        attackHeld = 1;
        actionTimer = -1.0;
        playerState = PlayerAttacking;
        punchLanded = 0;
    }

    equipStep();
}

void playMove()
{
    playerX += playerVX;
    // The ring is 1280 wide, 40 columns of 32.
    if (playerX > levelWidth)
        playerX -= levelWidth;
    if (playerX < 0)
        playerX += levelWidth;

    // The speed from before gravity is used both for this move and for the start-of-fall test
    // below.
    double v = playerVY;
    playerY += v;
    playerVY = v + 0.8;
    if (playerVY > 8.0)
        playerVY = 8.0;
    // A fall starts on the frame the old speed truncates below 1 and the new one is downward, such
    // as at a jump's top; fallRow then takes the current row.
    if ((int)v < 1 && playerVY > 0)
        fallRow = (int)playerY / 32;

    // One-way platforms: only a row entered from above during this descent can hold him.
    if (playerVY > 0) {
        int row = probeRowBelow(playerY);
        if (row > fallRow && solidUnderFeet()) {
            playerVY = 0.0;
            // Snaps the feet to the top of the row, the height that playJumpAndAttackStart needs
            // before a jump.
            playerY = row * 32 - 1;
            if (playerState == PlayerJumping)
                playerState = playerVX != 0.0 ? PlayerWalking : PlayerStanding;
        } else {
            // Otherwise fallRow follows him down, so a row he has already passed can no longer
            // hold him.
            fallRow = row;
        }
    }
}

void playAnimationStep()
{
    switch (playerState) {
    case PlayerStanding:
        animPhase += 0.1;
        if (animPhase >= 4.0)
            animPhase = 0.0;
        break;
    case PlayerWalking:
        // A walking cycle lasts 20 frames: tac plays when it starts and tic halfway through.
        animPhase += 0.2;
        if (animPhase >= 4.0)
            animPhase = 0.0;
        if (animPhase >= 0.0 && animPhase < 0.2)
            playSound(tacTicSounds[0]);
        else if (animPhase >= 2.0 && animPhase < 2.2)
            playSound(tacTicSounds[1]);
        break;
    case PlayerJumping:
        animPhase = 0.0;
        break;
    case PlayerDying:
        animPhase += 0.3;
        if (animPhase >= 2.0)
            animPhase = 0.0;
        // At 0.1 per frame, the body turns Gone after about 50 frames.
        actionTimer += 0.1;
        if (actionTimer > 5.0)
            playerState = PlayerGone;
        break;
    case PlayerAttacking:
        attackStep();
        break;
    default:
        break;
    }
}

void playGameEnd()
{
    // A win is when the only enemy left is a Captive; endState == 0 makes each check fire once.
    if (enemies.size() == 1 && enemies[0].kind == Captive && endState == 0) {
        endState = 1;
        endStateSince = platformTicks();
        queueNotice(31);
        playSound(successSound);
    }
    if (playerHealth < 1 && endState == 0) {
        endState = 2;
        endStateSince = platformTicks();
        queueNotice(30);
        // Twice, on two channels, so that it sounds louder.
        playSound(failSound);
        playSound(failSound);
        playerState = PlayerDying;
        // An upward hop for the body before it falls.
        playerVY = -10.0;
        actionTimer = 0.0;
        // Below every platform and the ground, so that nothing catches the body.
        fallRow = 7;
        playSound(shoutSound);
    }

    // Unsigned subtraction keeps the five-second delay right even when the tick counter wraps.
    if (endState == 1 && platformTicks() - endStateSince > endDelayMilliseconds) {
        summaryVisible = 1;
        // This game's statistics become flags of one game won and none lost.
        gameStats.gamesWon = 1;
        gameStats.gamesLost = 0;
        if (playerHealth == 100)
            gameStats.fullHealthWins = 1;
        if (!enemies.empty() && enemies.front().health == 200)
            gameStats.captiveFullHealthWins = 1;
        if (jumpedThisGame == 0)
            gameStats.noJumpWins = 1;
        if (usedOtherWeaponThisGame == 0)
            gameStats.firstWeaponOnlyWins = 1;
        returnToTitle();
    }
    if (endState == 2 && platformTicks() - endStateSince > endDelayMilliseconds) {
        summaryVisible = 1;
        // What a lost game gathered counts for nothing.
        gameStats = GameStats{};
        gameStats.gamesLost = 1;
        returnToTitle();
    }
}

void playMoonDrift()
{
    // The moon moves 0.02 pixels per frame and, once past 320, restarts at -32.
    level.moonX = (float)((double)level.moonX + 0.02);
    if (level.moonX > 320.0)
        level.moonX = -32.0f;
}

void runPlay()
{
    SDL_Event event;
    // The queue is only emptied here; buttons are read through buttonHeld.
    while (platformPollEvent(&event)) {
    }

    if (!buttonHeld(ButtonStart))
        startReleased = 1;
    // startReleased stops a Start press held from an earlier screen from pausing at once. The
    // scene is still drawn, but this frame updates nothing.
    if (buttonHeld(ButtonStart) && startReleased == 1) {
        gameMode = ModePause;
        startReleased = 0;
        drawScene();
        return;
    }

    pollVolumeButtons();
    playHorizontalControl();
    playJumpAndAttackStart();
    playMove();
    playAnimationStep();
    // Runs after the player has moved, so the world sees this frame's position.
    worldPass();
    playGameEnd();
    playMoonDrift();
    drawScene();
}
