/*
 * Tests picture loading against BMPs written on the fly: cutting a sheet into frames, colour-key
 * transparency around magenta, counting numbered level sets under media, and a missing picture.
 * The helpers write 24-bit pixels through SDL and read the loaded 16-bit pixels back. Each check
 * then compares a pixel with screenColour or with the surface's colour key.
 */
#include "assets/assets.h"

#include "shell/shell.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Writes a 24-bit BMP whose pixels come from `colour(x, y)`.
template <typename Colour>
void writeBmp(const std::string& path, int w, int h, Colour colour)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            Uint32 rgb = colour(x, y);
            // Each pixel takes 3 bytes from the start of its row, and the mapped value is stored
            // low byte first.
            Uint8* p = (Uint8*)s->pixels + y * s->pitch + x * 3;
            Uint32 value = SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255);
            p[0] = value & 255;
            p[1] = (value >> 8) & 255;
            p[2] = (value >> 16) & 255;
        }
    SDL_UnlockSurface(s);
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

Uint32 pixel16(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 v = ((Uint16*)s->pixels)[y * (s->pitch / 2) + x];
    SDL_UnlockSurface(s);
    return v;
}

bool keyedOut(SDL_Surface* s, int x, int y)
{
    return pixel16(s, x, y) == s->format->colorkey;
}

} // namespace

TEST(Sheets, FramesAreCutRowsOuterColumnsInner)
{
    useTestScreen();
    TempDir dir;
    // Each 8x4 cell is filled with a colour saying where it came from.
    writeBmp(dir.file("sheet.bmp"), 24, 8, [](int x, int y) {
        // Column c of the 3 cells gets red c*80, and row r of the 2 gets green r*120. Frame 4 is
        // column 1, row 1, so it has red 80 and green 120.
        return (Uint32)((x / 8) * 80) << 16 | (Uint32)((y / 4) * 120) << 8;
    });
    SDL_Surface* frames[6] = {};
    cutSheet(dir.file("sheet.bmp").c_str(), frames, 6, 3, 8, 4);
    for (int i = 0; i < 6; i++) {
        ASSERT_NE(frames[i], nullptr);
        EXPECT_EQ(frames[i]->w, 8);
        EXPECT_EQ(frames[i]->h, 4);
        EXPECT_EQ(frames[i]->format->BitsPerPixel, 16);
        // Pixel (3,2) lies inside each 8x4 frame, clear of the neighbouring cells.
        EXPECT_EQ(pixel16(frames[i], 3, 2), screenColour((i % 3) * 80, (i / 3) * 120, 0)) << i;
        SDL_FreeSurface(frames[i]);
    }

    SDL_Surface* missing[2] = {};
    // A missing sheet leaves every slot null.
    cutSheet(dir.file("absent.bmp").c_str(), missing, 2, 2, 8, 8);
    EXPECT_EQ(missing[0], nullptr);
    EXPECT_EQ(missing[1], nullptr);
}

TEST(Sheets, MagentaAndItsNearNeighboursAreTransparent)
{
    useTestScreen();
    TempDir dir;
    struct Case { Uint32 rgb; bool transparent; };
    // The cases sit on either side of the edge for each channel. Red 0xF8 is keyed and 0xF7 is
    // not; green 0x03 is keyed and 0x04 is not; blue 0xF8 and 0xFC are keyed and 0xF7 is not.
    const Case cases[] = {
        {0xFF00FF, true}, {0xF803F8, true}, {0xFB02FC, true},
        {0xF700FF, false}, {0xFF04FF, false}, {0xFF00F7, false}, {0x000000, false},
    };
    const int n = sizeof cases / sizeof cases[0];
    writeBmp(dir.file("keys.bmp"), n, 1, [&](int x, int) { return cases[x].rgb; });
    SDL_Surface* picture = loadWholePicture(dir.file("keys.bmp").c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->flags & SDL_SRCCOLORKEY);
    for (int i = 0; i < n; i++)
        EXPECT_EQ(keyedOut(picture, i, 0), cases[i].transparent) << std::hex << cases[i].rgb;
    SDL_FreeSurface(picture);
}

TEST(LevelSets, CountedWithoutAGap)
{
    TempDir dir;
    mkdir(dir.file("media").c_str(), 0755);
    InDirectory in(dir.path);
    EXPECT_EQ(countLevelSets(), 0);
    for (const char* name : {"media/01_moon.bmp", "media/02_moon.bmp", "media/03_moon.bmp",
                             "media/05_moon.bmp"})
        dir.write(name, "x");
    // Counting stops at the first number missing from 01 upward. Since 04 is absent, 05 does not
    // count and the result is 3.
    EXPECT_EQ(countLevelSets(), 3);
}

TEST(LevelSets, TwoDigitNumbersFromTen)
{
    TempDir dir;
    mkdir(dir.file("media").c_str(), 0755);
    InDirectory in(dir.path);
    for (int n = 1; n <= 11; n++) {
        char name[64];
        // Numbers below 10 take a leading zero and later ones do not, giving 01 to 09, then 10 and
        // 11.
        std::snprintf(name, sizeof name, n < 10 ? "media/0%i_moon.bmp" : "media/%i_moon.bmp", n);
        dir.write(name, "x");
    }
    EXPECT_EQ(countLevelSets(), 11);
}

TEST(Pictures, MissingWholePictureLeavesAnEmptySlot)
{
    useTestScreen();
    EXPECT_EQ(loadWholePicture("/nonexistent/logo.bmp"), nullptr);
}
