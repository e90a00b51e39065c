// The generated media through the libraries the game uses: every sound loads
// into SDL_mixer as the game opens it, both fonts open in SDL_ttf (the notice
// font and the overlay's pictures from the arrays built into the program) and
// draw every printable Latin-1 character, in whole pixels.
//
// Runs from the repository root, where media/ is.

#include "../../achievements/exp_embedded.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct MediaLoadTest : ::testing::Test {
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Only the audio part: other tests in this program keep a video
        // surface that must outlive this one.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 128), 0) << Mix_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }

    void TearDown() override
    {
        TTF_Quit();
        // SDL_mixer 1.2 frees its channels on close but keeps their count, so
        // a later Mix_Volume(-1, ...) in another test would walk freed memory.
        // Dropping the channels first leaves the count at zero.
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

// What the game draws: single bytes read as Latin-1.
std::string printableLatin1()
{
    std::string text;
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c < 0x7F || c >= 0xA0) {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Counts the pixels of a blended rendering that are fully opaque and those
// that are neither opaque nor transparent (blur).
void countAlpha(SDL_Surface* surface, int& opaque, int& partial)
{
    opaque = partial = 0;
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            if (a == 255) {
                ++opaque;
            } else if (a != 0) {
                ++partial;
            }
        }
    }
    SDL_UnlockSurface(surface);
}

TTF_Font* openNoticeFont()
{
    return TTF_OpenFontRW(SDL_RWFromConstMem(expNoticeFont, static_cast<int>(expNoticeFontSize)), 1, 8);
}

TEST_F(MediaLoadTest, EverySoundLoadsAndTheRapidFireOnesAreShort)
{
    const char* names[] = {"tac", "tic", "jump", "explosion", "shotgun", "minigun", "flame", "shield",
                           "bigjump", "punch", "shout", "success", "fail", "power", "alarm"};
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    const double bytesPerMs = rate * channels * 2 / 1000.0;
    for (const char* name : names) {
        std::string path = std::string("media/sound/") + name + ".wav";
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        EXPECT_GT(chunk->alen, 0u) << path;
        if (std::string(name) == "minigun" || std::string(name) == "flame") {
            // Restarted every 29 ms frame: longer ones would hog the channels.
            EXPECT_LE(chunk->alen / bytesPerMs, 65.0) << path;
        }
        Mix_FreeChunk(chunk);
    }
}

TEST_F(MediaLoadTest, BothFontsDrawEveryPrintableLatin1Character)
{
    TTF_Font* ui = TTF_OpenFont("media/pixantiqua.ttf", 12);
    ASSERT_NE(ui, nullptr) << TTF_GetError();
    TTF_Font* notice = openNoticeFont();
    ASSERT_NE(notice, nullptr) << TTF_GetError();
    const SDL_Color white = {255, 255, 255, 0};
    const std::string all = printableLatin1();
    for (TTF_Font* font : {ui, notice}) {
        for (char c : all) {
            const unsigned char byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(TTF_GlyphIsProvided(font, byte)) << "character " << int(byte);
            const char text[2] = {c, 0};
            SDL_Surface* drawn = TTF_RenderText_Blended(font, text, white);
            ASSERT_NE(drawn, nullptr) << "character " << int(byte) << ": " << TTF_GetError();
            int opaque = 0, partial = 0;
            countAlpha(drawn, opaque, partial);
            if (byte != 0x20 && byte != 0xA0) {
                EXPECT_GT(opaque, 0) << "character " << int(byte) << " draws nothing";
            }
            EXPECT_EQ(partial, 0) << "character " << int(byte) << " is blurred";
            SDL_FreeSurface(drawn);
        }
    }
    TTF_CloseFont(notice);
    TTF_CloseFont(ui);
}

TEST_F(MediaLoadTest, LineHeightsAndCrispText)
{
    TTF_Font* ui = TTF_OpenFont("media/pixantiqua.ttf", 12);
    ASSERT_NE(ui, nullptr) << TTF_GetError();
    TTF_Font* notice = openNoticeFont();
    ASSERT_NE(notice, nullptr) << TTF_GetError();
    // 12 pixels to the em, ten above the baseline and two below (this SDL_ttf
    // adds one row for the baseline itself).
    EXPECT_GE(TTF_FontHeight(ui), 12);
    EXPECT_LE(TTF_FontHeight(ui), 13);
    EXPECT_EQ(TTF_FontAscent(ui), 10);
    // Notice lines are drawn 10 px apart.
    EXPECT_LE(TTF_FontHeight(notice), 11);

    struct Case {
        TTF_Font* font;
        const char* text;
    };
    const Case cases[] = {{ui, "Hello"}, {ui, "\xC9t\xE9 \xE0 G\xF6ttingen, \xBFse\xF1or?"},
                          {notice, "Hello"}, {notice, "Gr\xF6\xDFte \xDC" "bung"}};
    const SDL_Color yellow = {255, 255, 0, 0};
    for (const Case& c : cases) {
        SDL_Surface* drawn = TTF_RenderText_Blended(c.font, c.text, yellow);
        ASSERT_NE(drawn, nullptr) << c.text;
        int opaque = 0, partial = 0;
        countAlpha(drawn, opaque, partial);
        EXPECT_GT(opaque, 20) << c.text;
        EXPECT_EQ(partial, 0) << c.text;
        SDL_FreeSurface(drawn);
    }
    TTF_CloseFont(notice);
    TTF_CloseFont(ui);
}

TEST_F(MediaLoadTest, EmbeddedPicturesLoadFromMemory)
{
    struct Case {
        const unsigned char* data;
        unsigned int size;
        int width, height;
    };
    const Case cases[] = {{expBadgeBmp, expBadgeBmpSize, 24, 24}, {expEndCapBmp, expEndCapBmpSize, 2, 24}};
    for (const Case& c : cases) {
        SDL_Surface* picture = SDL_LoadBMP_RW(SDL_RWFromConstMem(c.data, static_cast<int>(c.size)), 1);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        EXPECT_EQ(picture->w, c.width);
        EXPECT_EQ(picture->h, c.height);
        EXPECT_EQ(picture->format->BitsPerPixel, 24);
        // The top-right corner is the colour key, magenta.
        SDL_LockSurface(picture);
        const Uint8* p = static_cast<const Uint8*>(picture->pixels) + (c.width - 1) * 3;
        Uint32 pixel = p[0] | (p[1] << 8) | (p[2] << 16);
        SDL_UnlockSurface(picture);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, picture->format, &r, &g, &b);
        EXPECT_EQ(r, 255);
        EXPECT_EQ(g, 0);
        EXPECT_EQ(b, 255);
        SDL_FreeSurface(picture);
    }
}

}  // namespace
