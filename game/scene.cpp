/*
 * Draws one frame of play from back to front: sky and moon, a fixed far layer, then tile layers
 * that scroll at a quarter of, once and twice the player's speed, the entities with the player
 * among them, a front layer over them, and the HUD. The player stays at one screen x, so each
 * scrolling layer's first column and pixel are worked out from playerX, with the screen's left
 * edge 160 pixels before him, wrapping round that layer's loop. The shared game state is only read
 * here, apart from the notice queue, which drawNotice advances.
 */
#include "game/scene.h"

#include "assets/assets.h"
#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "localisation/language.h"
#include "platform/platform.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "text/draw_text.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <cstdlib>

namespace {


// A tile picked by a grid value 1..count; 0 and anything out of range draw nothing.
void blitTile(SDL_Surface* const* tiles, int count, int value, int x, int y)
{
    if (value > 0 && value <= count)
        drawPicture(tiles[value - 1], x, y);
}

// Health can be knocked below zero; a negative width would fill the whole row.
void fillBar(int x, int y, int width, int height, int red, int green, int blue)
{
    if (width > 0)
        fillRect(x, y, width, height, red, green, blue);
}

// The offset is the layer pixel at the screen's left edge, and the first cell starts at or before
// it: offset 70 gives column 2 at x -6. Eleven 32-pixel cells then reach past the 320-pixel
// screen.
LayerStart layerStart(int offset)
{
    int column = offset / 32;
    return {column, column * 32 - offset};
}

void drawSky()
{
    // The moon and the clouds go over the two bands, so the bands must be filled first.
    fillRect(0, 0, 320, 64, 192, 255, 255);
    fillRect(0, 96, 320, 144, 64, 64, 255);
    drawPicture(moonPicture, (int)level.moonX, 0);
    drawPicture(cloudsPicture, 0, 0);
}

void drawBackgrounds(int px)
{
    // The far layer does not scroll: ten cells of its row 1 span the width at y 32.
    for (int col = 0; col < 10; col++)
        blitTile(farTiles, 4, level.farGrid[col][1], 32 * col, 32);

    LayerStart near = nearLayerStart(px);
    int column = near.column, x = near.x;
    // Only row 2 of the near grid is shown, at y 64, wrapping after its ten columns.
    for (int i = 0; i < 11; i++) {
        blitTile(nearTiles, 4, level.nearGrid[column % 10][2], x, 64);
        column = column + 1 >= 10 ? 0 : column + 1;
        x += 32;
    }
}

// Eleven cells of every row from the layer's start, wrapping after the last column.
void drawTileRows(const int32_t (*grid)[8], int columns, SDL_Surface* const* tiles, int tileCount,
                  LayerStart start)
{
    for (int r = 0; r < levelRows; r++) {
        // Taking the start column modulo the layer's width keeps the first index inside the grid;
        // each row r is drawn at y 32*r.
        int column = start.column % columns, x = start.x;
        for (int i = 0; i < 11; i++) {
            blitTile(tiles, tileCount, grid[column][r], x, 32 * r);
            column = column + 1 >= columns ? 0 : column + 1;
            x += 32;
        }
    }
}

int playerPictureRow()
{
    // Pictures come in a pair of rows per state. Facing 1 takes the first row and facing 0 the
    // second, so jumping while facing 0 gives row 5. Attacking shares the walking rows.
    int base = 0;
    switch (playerState) {
    case PlayerWalking:
    case PlayerAttacking: base = 2; break;
    case PlayerJumping: base = 4; break;
    case PlayerDying: base = 6; break;
    default: base = 0; break;
    }
    return playerFacing == 0 ? base + 1 : base;
}

void drawHeldWeapon(int x, int y)
{
    bool right = playerFacing == 1;
    // The fist has frames only for timers 0 to 2, while the flame cycles its three frames by timer
    // % 3. Each x offset moves to the side the player faces.
    int timer = (int)actionTimer;
    switch (playerWeapon) {
    case 1:
        if (timer >= 0 && timer < 3)
            drawPicture(gun00Frames[right ? 1 : 0][timer], right ? x + 24 : x - 24, y);
        break;
    case 2: {
        // The jitter is drawn even without the picture, so replays do not depend on it.
        int jitterY = y + std::rand() % 3 + 16;
        drawPicture(gun02Picture, right ? x + 32 : x - 32, jitterY);
        break;
    }
    case 3:
        drawPicture(gun03Frames[right ? 1 : 0], right ? x + 22 : x - 16, y + 12);
        break;
    case 4:
        if (timer >= 0)
            drawPicture(gun04Frames[right ? 1 : 0][timer % 3], right ? x + 24 : x - 64, y + 4);
        break;
    default:
        break;
    }
}

void drawPlayer()
{
    if (playerState == PlayerGone)
        return;
    // The screen x stays at 148 whatever playerX is, so the world scrolls beneath him. The
    // picture's top sits 31 rows above playerY, and the power picture goes first so that the body
    // covers it.
    int x = 148, y = (int)playerY - 31;
    if (powerActive == 1)
        drawPicture(powerPicture, x, y);
    int column = (int)animPhase;
    if (column >= 0 && column < 4)
        drawPicture(playerFrames[playerPictureRow()][column], x, y);
    if (playerState == PlayerAttacking)
        drawHeldWeapon(x, y);
}

void drawEntities()
{
    // Drawing order is stacking order: enemies pass behind the player, while grenades, smoke,
    // blood and pickups are drawn over him.
    for (size_t i = 0; i < enemies.size(); i++)
        enemies[i].draw();
    drawPlayer();
    for (size_t i = 0; i < grenades.size(); i++)
        grenades[i].draw();
    for (size_t i = 0; i < smokePuffs.size(); i++)
        smokePuffs[i].draw();
    for (size_t i = 0; i < bloodDrops.size(); i++)
        bloodDrops[i].draw();
    for (size_t i = 0; i < pickups.size(); i++)
        pickups[i].draw();
}

void drawLabel(const char* label, int x, int y)
{
    // A grey copy one pixel down and right serves as the label's shadow.
    drawText(screen, label, x + 1, y + 1, 192, 192, 192);
    drawText(screen, label, x, y, 0, 128, 0);
}

void drawNotice()
{
    if (noticeQueue.empty())
        return;
    const char* notice = text(noticeQueue.front());
    int x = (320 - textWidth(notice)) / 2;
    drawText(screen, notice, x + 1, 49, 0, 0, 0);
    drawText(screen, notice, x, 48, 255, 0, 0);
    Uint32 now = platformTicks();
    // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps round.
    if (now - noticeShownAt > 4000) {
        // The next notice gets its own full four seconds.
        noticeShownAt = now;
        noticeQueue.erase(noticeQueue.begin());
    }
}

} // namespace

LayerStart nearLayerStart(int px)
{
    // The near layer moves one pixel for every four of the player's and loops every 320 pixels,
    // its ten columns. With px 400, s is 100 and o is -60, wrapped to 260, which gives column 8 at
    // x -4.
    int s = px / 4;
    int o = s - 160;
    if (o < 0)
        o = s + 160;
    return layerStart(o);
}

LayerStart mapLayerStart(int px)
{
    // The map layer moves with the player and loops every 1280 pixels, its 40 columns. With px
    // 100, o wraps to 1220, which gives column 38 at x -4.
    int o = px - 160;
    if (o < 0)
        o = px + 1120;
    return layerStart(o);
}

LayerStart frontLayerStart(int px)
{
    // The front layer moves two pixels for each of the player's and loops every 2560 pixels, its
    // 80 columns.
    int o = 2 * px - 160;
    if (o < 0)
        o = 2 * px + 2400;
    return layerStart(o);
}

void drawHud()
{
    const char* life = text(29);
    int w = textWidth(life);
    drawLabel(life, 3, 3);

    // The 102-pixel frame holds a 100-pixel interior, and the health bar takes one pixel per
    // point. The power meter fills rows 14 and 15 beneath it.
    fillRect(w + 6, 3, 102, 1, 0, 0, 0);
    fillRect(w + 6, 13, 102, 1, 0, 0, 0);
    fillRect(w + 6, 16, 102, 1, 0, 0, 0);
    fillRect(w + 6, 3, 1, 13, 0, 0, 0);
    fillRect(w + 107, 3, 1, 13, 0, 0, 0);
    if (playerHealth > 25)
        fillBar(w + 7, 4, playerHealth, 9, 0, 192, 0);
    else
        fillBar(w + 7, 4, playerHealth, 9, 192, 0, 0);
    fillBar(w + 7, 14, powerMeter, 2, 255, 255, 0);

    // Fists have no ammunition box. The bar scales the rounds left to 50 pixels, so 375 of 750
    // draws 25, and the zero test keeps the division defined.
    if (playerWeapon != 1) {
        const char* ammo = text(33);
        int w2 = textWidth(ammo);
        drawLabel(ammo, w + 111, 3);
        int left = w + w2 + 114;
        fillRect(left, 3, 52, 1, 0, 0, 0);
        fillRect(left, 13, 52, 1, 0, 0, 0);
        fillRect(left, 3, 1, 10, 0, 0, 0);
        fillRect(w + w2 + 165, 3, 1, 10, 0, 0, 0);
        if (weaponAmmoFull != 0)
            fillBar(left + 1, 4, weaponAmmo * 50 / weaponAmmoFull, 9, 128, 0, 0);
    }

    // Pending weapons 2 to 5 map to gunIcons 0 to 3; the Y picture shows the button that equips
    // it.
    if (pendingWeapon > 1 && pendingWeapon <= 5) {
        drawPicture(gunIcons[pendingWeapon - 2], 264, 17);
        drawPicture(buttonYPicture, 296, 17);
    }

    // When the captive is more than 160 pixels away, an arrow at the screen edge points toward
    // him; direction 1 puts it at the right edge.
    if (captiveSpawned == 1 && captiveDistance > 160) {
        if (captiveDirection == 1)
            drawPicture(signalFrames[1], 296, 104);
        else
            drawPicture(signalFrames[0], 0, 104);
    }

    drawNotice();
}

void drawScene()
{
    int px = (int)playerX;
    drawSky();
    drawBackgrounds(px);
    drawTileRows(level.mapGrid, 40, mapTiles, 10, mapLayerStart(px));
    drawEntities();
    // The front layer is drawn after the entities so that it covers them.
    drawTileRows(level.frontGrid, 80, frontTiles, 6, frontLayerStart(px));
    drawHud();
    if (volumeBarVisible())
        drawVolumeBar();
}
