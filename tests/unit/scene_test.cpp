/*
 * Tests for scene and HUD drawing. Each fixture test empties every picture slot the scene reads
 * and sets the player, weapon and level globals to known values. It then fills in only the
 * pictures it needs with solid-colour surfaces, calls drawScene or drawHud, and reads screen
 * pixels to see where each layer, sprite and bar landed. SceneFixture saves the slot pointers in
 * SetUp and puts them back in TearDown, and it frees every surface made through picture, so no
 * test leaks pictures or globals into the next. The layer offset test calls the start-of-layer
 * functions directly, without the fixture.
 */
#include "assets/assets.h"
#include "game/level.h"
#include "game/player.h"
#include "game/scene.h"
#include "game/weapons.h"
#include "localisation/language.h"
#include "platform/sim.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "test_support.h"
#include "text/draw_text.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Makes a w by h 16-bit surface with 5-6-5 red, green and blue masks, filled with one colour
// mapped into that format. The caller owns it: fixture tests get it through picture, which frees
// it in TearDown.
SDL_Surface* solidPicture(int w, int h, int red, int green, int blue)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (Uint8)red, (Uint8)green, (Uint8)blue));
    return s;
}

// Every picture slot the scene reads, so that each test starts with all of them empty
// and leaves them as it found them.
std::vector<SDL_Surface**> sceneSlots()
{
    std::vector<SDL_Surface**> slots = {&moonPicture, &cloudsPicture, &powerPicture,
                                        &gun02Picture, &buttonYPicture};
    // Adds count consecutive slot addresses starting at first. A two-dimensional array passed as
    // &a[0][0] is walked row by row, so an 8 by 4 array such as playerFrames gives 32 slots.
    auto add = [&](SDL_Surface** first, size_t count) {
        for (size_t i = 0; i < count; i++)
            slots.push_back(first + i);
    };
    add(farTiles, 4);
    add(nearTiles, 4);
    add(mapTiles, 10);
    add(frontTiles, 6);
    add(&playerFrames[0][0], 32);
    add(&gun00Frames[0][0], 6);
    add(gun03Frames, 2);
    add(&gun04Frames[0][0], 6);
    add(gunIcons, 4);
    add(signalFrames, 2);
    return slots;
}

// Every test that uses this fixture sees all scene pictures null, the level zeroed, the player
// hidden, the world lists empty and no notices queued.
struct SceneFixture : ::testing::Test {
    std::vector<SDL_Surface**> slots = sceneSlots();
    // Parallel to slots: saved[i] holds the pointer slot i had before SetUp, restored in TearDown.
    std::vector<SDL_Surface*> saved;
    // Surfaces created through picture during one test; freed in TearDown.
    std::vector<SDL_Surface*> made;

    void SetUp() override
    {
        simReset();
        useTestScreen();
        // Saving and then nulling each slot means any colour a test reads back can only come from
        // a picture it set itself.
        for (SDL_Surface** slot : slots) {
            saved.push_back(*slot);
            *slot = nullptr;
        }
        std::memset(&level, 0, sizeof level);
        playerX = 0.0;
        playerY = 223.0;
        // With PlayerGone no player sprite is drawn; PlayerPictureRowAndColumn checks that the
        // background shows through in this state.
        playerState = PlayerGone;
        playerFacing = 1;
        playerHealth = 100;
        animPhase = 0.0;
        actionTimer = 0.0;
        playerWeapon = 1;
        pendingWeapon = 0;
        weaponAmmo = 0;
        weaponAmmoFull = 1;
        powerActive = 0;
        powerMeter = 0;
        captiveSpawned = 0;
        captiveDistance = 0;
        captiveDirection = 0;
        // Far enough in the past that the volume bar stays hidden; VolumeBarForASecondAfterAChange
        // shows it only within 1000 ms of a change.
        volumeChangedAt = -100000;
        clearWorldLists();
        noticeQueue.clear();
    }
    void TearDown() override
    {
        // Slots are restored before the surfaces are freed. That way no slot is left pointing at a
        // freed surface made by this test.
        for (size_t i = 0; i < slots.size(); i++)
            *slots[i] = saved[i];
        for (SDL_Surface* s : made)
            SDL_FreeSurface(s);
        noticeQueue.clear();
        simReset();
    }
    SDL_Surface* picture(int w, int h, int red, int green, int blue)
    {
        made.push_back(solidPicture(w, h, red, green, blue));
        return made.back();
    }
    // A white background lets the HUD tests tell drawn pixels, including black frame lines, from
    // untouched ones.
    void whiteScreen() { SDL_FillRect(screen, nullptr, screenColour(255, 255, 255)); }
};

} // namespace

// The expected values fit a near layer that moves at a quarter of px and wraps over 10 columns,
// platforms that move at px and wrap over 40, and a foreground that moves at twice px and wraps
// over 80. For example, at px 170 the platforms are 170 = 5 × 32 + 10 in, column 35 + 5 = 40 wraps
// to 0, and x is -10. At px 1280 all three layers are back where they start at px 0.
TEST(LayerOffsets, StartColumnAndXOfEachLayer)
{
    struct Case { int px; LayerStart near, map, front; };
    const Case cases[] = {
        {0, {5, 0}, {35, 0}, {75, 0}},
        {170, {6, -10}, {0, -10}, {5, -20}},
        {100, {5, -25}, {38, -4}, {1, -8}},
        {160, {6, -8}, {0, 0}, {5, 0}},
        {1280, {5, 0}, {35, 0}, {75, 0}},
        {1279, {4, -31}, {34, -31}, {74, -30}},
    };
    for (const Case& c : cases) {
        LayerStart n = nearLayerStart(c.px), m = mapLayerStart(c.px), f = frontLayerStart(c.px);
        EXPECT_EQ(n.column, c.near.column) << "near at px " << c.px;
        EXPECT_EQ(n.x, c.near.x) << "near at px " << c.px;
        EXPECT_EQ(m.column, c.map.column) << "platforms at px " << c.px;
        EXPECT_EQ(m.x, c.map.x) << "platforms at px " << c.px;
        EXPECT_EQ(f.column, c.front.column) << "foreground at px " << c.px;
        EXPECT_EQ(f.x, c.front.x) << "foreground at px " << c.px;
    }
}

// A single tile in one grid cell is drawn, then the test checks its first and last lit pixel on
// row onY and the pixel at offX beside it. For the eleventh platform cell at px 170, column 10
// starts at 10 × 32 - 10 = 310 and is clipped at 319, so 309 stays dark.
TEST_F(SceneFixture, SkyAndTheLayersWhereTheCameraPutsThem)
{
    enum Layer { Near, Map, Front };
    struct Case {
        const char* what;
        int px;
        Layer layer;
        int column, row;
        int onX, onY, lastOnX, offX;
    };
    const Case cases[] = {
        {"near layer at px 0 starts with column 5", 0, Near, 5, 2, 0, 70, 31, 32},
        {"near layer at px 170", 170, Near, 6, 2, 0, 70, 21, 22},
        {"platforms at px 0 start with column 35", 0, Map, 35, 4, 0, 130, 31, 32},
        {"platforms at px 170 start 10 pixels left", 170, Map, 0, 7, 0, 230, 21, 22},
        {"the eleventh platform cell at px 170", 170, Map, 10, 3, 310, 100, 319, 309},
        {"platforms across the seam at px 100", 100, Map, 38, 2, 0, 80, 27, 28},
        {"platforms at px 1280 as at 0", 1280, Map, 35, 5, 0, 170, 31, 32},
        {"foreground at px 0 starts with column 75", 0, Front, 75, 6, 0, 200, 31, 32},
        {"foreground at px 170", 170, Front, 5, 1, 0, 40, 11, 12},
    };
    // A grid value of 1 selects index 0 of each layer's tile array, so only these three pictures
    // are needed.
    nearTiles[0] = picture(32, 32, 200, 0, 200);
    mapTiles[0] = picture(32, 32, 200, 0, 0);
    frontTiles[0] = picture(32, 32, 200, 120, 0);
    for (const Case& c : cases) {
        // The level is cleared for every case so that exactly one cell is filled.
        std::memset(&level, 0, sizeof level);
        if (c.layer == Near)
            level.nearGrid[c.column][c.row] = 1;
        else if (c.layer == Map)
            level.mapGrid[c.column][c.row] = 1;
        else
            level.frontGrid[c.column][c.row] = 1;
        playerX = c.px;
        // The black fill makes the off pixel differ from every tile colour.
        SDL_FillRect(screen, nullptr, 0);
        drawScene();
        uint32_t colour = c.layer == Near  ? screenColour(200, 0, 200)
                          : c.layer == Map ? screenColour(200, 0, 0)
                                           : screenColour(200, 120, 0);
        EXPECT_EQ(screenPixel(c.onX, c.onY), colour) << c.what;
        EXPECT_EQ(screenPixel(c.lastOnX, c.onY), colour) << c.what;
        EXPECT_NE(screenPixel(c.offX, c.onY), colour) << c.what;
    }

    // With every grid empty only the backgrounds remain: sky colour on rows 0 to 63 and a blue
    // from row 96 to the bottom.
    std::memset(&level, 0, sizeof level);
    SDL_FillRect(screen, nullptr, 0);
    drawScene();
    EXPECT_EQ(screenPixel(0, 0), screenColour(192, 255, 255));
    EXPECT_EQ(screenPixel(319, 63), screenColour(192, 255, 255));
    EXPECT_EQ(screenPixel(100, 64), 0u); // the band behind the near layer stays unpainted
    EXPECT_EQ(screenPixel(100, 95), 0u);
    EXPECT_EQ(screenPixel(0, 96), screenColour(64, 64, 255));
    EXPECT_EQ(screenPixel(319, 239), screenColour(64, 64, 255));
}

// farGrid value 3 draws farTiles[2], and cell (4, 1) covers x 128 to 159 and y 32 to 63 at px 0
// and at px 640 alike. The moon at 99.9 lands at x 99, not 98.
TEST_F(SceneFixture, FarLayerMoonAndCloudsDoNotScroll)
{
    farTiles[2] = picture(32, 32, 0, 200, 0);
    moonPicture = picture(16, 16, 255, 255, 255);
    level.farGrid[4][1] = 3;
    level.moonX = 99.9f;
    for (int px : {0, 640}) {
        playerX = px;
        drawScene();
        EXPECT_EQ(screenPixel(128, 32), screenColour(0, 200, 0)) << px;
        EXPECT_EQ(screenPixel(159, 63), screenColour(0, 200, 0)) << px;
        EXPECT_EQ(screenPixel(99, 0), screenColour(255, 255, 255)) << px;
        EXPECT_NE(screenPixel(98, 0), screenColour(255, 255, 255)) << px;
    }
}

TEST_F(SceneFixture, PlayerPictureRowAndColumn)
{
    // Each frame's colour encodes its row and column, so the pixel read back identifies which
    // frame was drawn.
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 4; c++)
            playerFrames[r][c] = picture(24, 32, r * 30, c * 60, 100);
    // The rows pair by state, with the facing-1 picture on the even row. In these cases the column
    // is the whole part of animPhase, so 3.9 gives column 3.
    struct Case { int state, facing; double phase; int row, column; };
    const Case cases[] = {
        {PlayerStanding, 1, 0.0, 0, 0}, {PlayerStanding, 0, 3.9, 1, 3},
        {PlayerWalking, 1, 1.5, 2, 1},  {PlayerWalking, 0, 2.0, 3, 2},
        {PlayerAttacking, 1, 0.0, 2, 0}, {PlayerAttacking, 0, 0.0, 3, 0},
        {PlayerJumping, 1, 0.0, 4, 0},  {PlayerJumping, 0, 0.0, 5, 0},
        {PlayerDying, 1, 1.2, 6, 1},    {PlayerDying, 0, 0.3, 7, 0},
    };
    // With playerY 191, the 24 by 32 frame is expected to cover x 148 to 171 and y 160 to 191.
    playerY = 191.0;
    playerWeapon = 5; // draws nothing over the player
    for (const Case& c : cases) {
        playerState = c.state;
        playerFacing = c.facing;
        animPhase = c.phase;
        drawScene();
        uint32_t want = screenColour(c.row * 30, c.column * 60, 100);
        EXPECT_EQ(screenPixel(148, 160), want) << "state " << c.state << " facing " << c.facing;
        EXPECT_EQ(screenPixel(171, 191), want) << "state " << c.state << " facing " << c.facing;
        EXPECT_NE(screenPixel(147, 160), want);
        EXPECT_NE(screenPixel(172, 160), want);
    }
    playerState = PlayerGone;
    drawScene();
    EXPECT_EQ(screenPixel(160, 170), screenColour(64, 64, 255));
}

TEST_F(SceneFixture, WeaponDrawnOverTheAttackingPlayer)
{
    gun00Frames[1][2] = picture(24, 32, 255, 0, 0);
    gun00Frames[0][1] = picture(24, 32, 0, 255, 0);
    gun03Frames[1] = picture(16, 16, 0, 0, 255);
    gun03Frames[0] = picture(16, 16, 255, 255, 0);
    gun04Frames[1][1] = picture(64, 16, 0, 255, 255);
    gun04Frames[0][2] = picture(64, 16, 128, 64, 0);
    // x and y give the expected top-left corner of the weapon picture. Facing left puts it a
    // picture width left of 148, for example 148 - 64 for the flame. In these cases the frame
    // column equals the timer mod 3, so 5.0 gives column 2.
    struct Case { const char* what; int weapon, facing; double timer; int x, y; SDL_Surface* picture; };
    const Case cases[] = {
        {"fists right", 1, 1, 2.0, 148 + 24, 160, gun00Frames[1][2]},
        {"fists left", 1, 0, 1.0, 148 - 24, 160, gun00Frames[0][1]},
        {"shotgun right", 3, 1, 5.0, 148 + 22, 172, gun03Frames[1]},
        {"shotgun left", 3, 0, 0.0, 148 - 16, 172, gun03Frames[0]},
        {"flame right", 4, 1, 4.0, 148 + 24, 164, gun04Frames[1][1]},
        {"flame left", 4, 0, 5.0, 148 - 64, 164, gun04Frames[0][2]},
    };
    playerY = 191.0;
    playerState = PlayerAttacking;
    for (const Case& c : cases) {
        playerWeapon = c.weapon;
        playerFacing = c.facing;
        actionTimer = c.timer;
        drawScene();
        // Reads the picture's own first 16-bit pixel, so the expectation is the exact value stored
        // in the picture rather than a recomputed colour.
        SDL_LockSurface(c.picture);
        uint32_t want = ((uint16_t*)c.picture->pixels)[0];
        SDL_UnlockSurface(c.picture);
        EXPECT_EQ(screenPixel(c.x, c.y), want) << c.what;
        EXPECT_NE(screenPixel(c.x - 1, c.y - 1), want) << c.what;
    }

    // The minigun's tracer jitters by a draw from rand, made whether or not it is drawn.
    gun02Picture = picture(32, 1, 255, 255, 255);
    playerWeapon = 2;
    playerFacing = 1;
    // The test predicts the jitter as the first rand() % 3 after seeding, and the value of the
    // next rand call. drawScene must use exactly one rand, and only row 176 + jitter at x 180 may
    // be white. For example, a first draw of 1 lights only row 177.
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::srand(seed);
        int jitter = std::rand() % 3;
        int after = std::rand();
        std::srand(seed);
        drawScene();
        EXPECT_EQ(std::rand(), after);
        for (int dy = 0; dy < 3; dy++)
            EXPECT_EQ(screenPixel(180, 160 + 16 + dy) == screenColour(255, 255, 255), dy == jitter);
    }
    // With no tracer picture the draw must still use exactly one rand, so the second value after
    // srand(9) is the next one returned.
    gun02Picture = nullptr;
    std::srand(9);
    std::rand();
    int after = std::rand();
    std::srand(9);
    drawScene();
    EXPECT_EQ(std::rand(), after);
}

TEST_F(SceneFixture, HealthAndPowerBars)
{
    struct Case { int health; bool green; int width; };
    // The bar is health pixels wide, clamped at 0, so -7 draws nothing. It is green above 25 and
    // red at 25 and below.
    const Case cases[] = {{100, true, 100}, {26, true, 26}, {25, false, 25}, {1, false, 1}, {0, false, 0}, {-7, false, 0}};
    // The bars sit to the right of text 29, so every x is offset by that text's width.
    int w = textWidth(text(29));
    uint32_t white = screenColour(255, 255, 255), black = screenColour(0, 0, 0);
    for (const Case& c : cases) {
        whiteScreen();
        playerHealth = c.health;
        powerMeter = 30;
        drawHud();
        uint32_t bar = c.green ? screenColour(0, 192, 0) : screenColour(192, 0, 0);
        if (c.width > 0) {
            EXPECT_EQ(screenPixel(w + 7, 4), bar) << c.health;
            EXPECT_EQ(screenPixel(w + 7 + c.width - 1, 12), bar) << c.health;
        }
        // At 100 the bar fills right up to the frame at w + 107, so the pixel after it is the
        // black frame rather than white.
        EXPECT_EQ(screenPixel(w + 7 + c.width, 8), c.width == 100 ? black : white) << c.health;
        // The frame: left, right, top, divider and bottom.
        EXPECT_EQ(screenPixel(w + 6, 8), black);
        EXPECT_EQ(screenPixel(w + 107, 8), black);
        EXPECT_EQ(screenPixel(w + 50, 3), black);
        EXPECT_EQ(screenPixel(w + 50, 13), black);
        EXPECT_EQ(screenPixel(w + 50, 16), black);
        EXPECT_EQ(screenPixel(w + 6, 17), white);
        // Power 30: yellow two pixels high under the divider.
        EXPECT_EQ(screenPixel(w + 7, 14), screenColour(255, 255, 0));
        // Power 30 fills 30 pixels, from w + 7 to w + 36.
        EXPECT_EQ(screenPixel(w + 36, 15), screenColour(255, 255, 0));
        EXPECT_EQ(screenPixel(w + 37, 15), white);
    }
}

TEST_F(SceneFixture, AmmunitionBarScalesToFiftyPixels)
{
    struct Case { int weapon, ammo, full, width; };
    // Width is ammo × 50 / full, truncated. 1 × 50 / 30 = 1.67 gives 1, and 10 × 50 / 750 = 0.67
    // gives 0, so nothing is drawn.
    const Case cases[] = {{3, 1, 30, 1}, {2, 10, 750, 0}, {2, 750, 750, 50}, {4, 250, 500, 25}, {5, 3, 10, 15}};
    int w = textWidth(text(29)), w2 = textWidth(text(33));
    uint32_t white = screenColour(255, 255, 255), black = screenColour(0, 0, 0);
    uint32_t darkRed = screenColour(128, 0, 0);
    // Left frame edge of the ammunition box. The bar runs from left + 1 to left + width, and the
    // right frame is at left + 51.
    int left = w + w2 + 114;
    for (const Case& c : cases) {
        whiteScreen();
        playerWeapon = c.weapon;
        weaponAmmo = c.ammo;
        weaponAmmoFull = c.full;
        drawHud();
        EXPECT_EQ(screenPixel(left, 8), black);
        EXPECT_EQ(screenPixel(w + w2 + 165, 8), black);
        EXPECT_EQ(screenPixel(left + 20, 13), black);
        if (c.width > 0) {
            EXPECT_EQ(screenPixel(left + c.width, 8), darkRed) << c.ammo << " of " << c.full;
        }
        EXPECT_EQ(screenPixel(left + c.width + 1, 8), c.width == 50 ? black : white)
            << c.ammo << " of " << c.full;
    }
    // Fists: no ammunition box at all.
    whiteScreen();
    playerWeapon = 1;
    weaponAmmo = 5;
    drawHud();
    EXPECT_EQ(screenPixel(left, 8), white);
    EXPECT_EQ(screenPixel(left + 1, 8), white);
}

TEST_F(SceneFixture, PendingWeaponIconAndCaptiveArrow)
{
    for (int i = 0; i < 4; i++)
        gunIcons[i] = picture(32, 10, 40 * (i + 1), 0, 0);
    buttonYPicture = picture(24, 24, 0, 0, 200);
    signalFrames[0] = picture(24, 32, 0, 100, 0);
    signalFrames[1] = picture(24, 32, 0, 200, 0);

    struct IconCase { int pending; int icon; };
    // Pending 0 and 1 show no icon. Otherwise icon pending - 2 appears at x 264 next to the Y
    // button picture at 296, so 5 shows gunIcons[3].
    for (IconCase c : {IconCase{0, -1}, IconCase{1, -1}, IconCase{2, 0}, IconCase{5, 3}}) {
        whiteScreen();
        pendingWeapon = c.pending;
        drawHud();
        bool shown = c.icon >= 0;
        EXPECT_EQ(screenPixel(264, 17) == screenColour(40 * (c.icon + 1), 0, 0), shown) << c.pending;
        EXPECT_EQ(screenPixel(296, 17) == screenColour(0, 0, 200), shown) << c.pending;
    }
    pendingWeapon = 0;

    struct ArrowCase { int spawned, distance, direction; int frame; };
    // The arrow appears only when the captive is spawned and more than 160 away. Direction 1 shows
    // frame 1 on the right at x 296; direction 0 shows frame 0 at the left edge.
    const ArrowCase arrows[] = {
        {1, 161, 1, 1}, {1, 161, 0, 0}, {1, 160, 1, -1}, {0, 600, 1, -1},
    };
    for (const ArrowCase& c : arrows) {
        whiteScreen();
        captiveSpawned = c.spawned;
        captiveDistance = c.distance;
        captiveDirection = c.direction;
        drawHud();
        EXPECT_EQ(screenPixel(296, 104) == screenColour(0, 200, 0), c.frame == 1) << c.distance;
        EXPECT_EQ(screenPixel(0, 104) == screenColour(0, 100, 0), c.frame == 0) << c.distance;
    }
}

TEST_F(SceneFixture, NoticesShowOneAfterAnotherForMoreThanFourSeconds)
{
    noticeQueue = {31, 32};
    noticeShownAt = 1000;
    struct Step { Uint32 now; std::vector<int32_t> left; uint32_t shownAt; };
    // A notice stays while at most 4000 ms have passed, as at 5000 after 1000. At 5001 the front
    // one is dropped and noticeShownAt becomes the current time. An empty queue leaves
    // noticeShownAt unchanged.
    const Step steps[] = {
        {3000, {31, 32}, 1000}, {5000, {31, 32}, 1000}, {5001, {32}, 5001},
        {9001, {32}, 5001}, {9002, {}, 9002}, {20000, {}, 9002},
    };
    for (const Step& s : steps) {
        simTicks = s.now;
        drawHud();
        EXPECT_EQ(noticeQueue, s.left) << "at " << s.now;
        EXPECT_EQ(noticeShownAt, s.shownAt) << "at " << s.now;
    }
}

TEST_F(SceneFixture, VolumeBarForASecondAfterAChange)
{
    struct Case { int sinceChange; bool shown; };
    volume = 120;
    // The bar shows from 0 to 999 ms after the change and is gone at exactly 1000.
    for (Case c : {Case{0, true}, Case{999, true}, Case{1000, false}}) {
        simTicks = 5000;
        volumeChangedAt = 5000 - c.sinceChange;
        SDL_FillRect(screen, nullptr, 0);
        drawScene();
        EXPECT_EQ(screenPixel(45, 205) == screenColour(0, 255, 0), c.shown) << c.sinceChange;
    }
}
