/*
 * Loads every picture and sound the game uses into global slots, and frees them again. A picture
 * file is read by readPictureFile, copied by makeKeyedSurface into a surface with a magenta colour
 * key, and the file surface is then dropped; sprite sheets go through cutSheet, which does the
 * same for each cell. loadPictures also counts the numbered level sets into moonCount before it
 * calls loadLevelPictures, which draws one of them. The free functions null each slot as they go,
 * so they can run again on slots that are already empty.
 */
#include "assets/assets.h"

#include "game/level.h"
#include "shell/shell.h"

#include <cstdio>

SDL_Surface* logoPicture;
SDL_Surface* titlePicture;
SDL_Surface* buttonBPicture;
SDL_Surface* buttonYPicture;
SDL_Surface* arrowUpPicture;
SDL_Surface* arrowDownPicture;
SDL_Surface* powerPicture;
SDL_Surface* grenadePicture;

SDL_Surface* signalFrames[2];
SDL_Surface* bloodFrames[3];
SDL_Surface* smokeFrames[3];
SDL_Surface* playerFrames[8][4];
SDL_Surface* enemyFrames[7][8][4];
SDL_Surface* gunIcons[4];
SDL_Surface* gun00Frames[2][3];
SDL_Surface* gun01Frames[2][3];
SDL_Surface* gun02Picture;
SDL_Surface* gun03Frames[2];
SDL_Surface* gun04Frames[2][3];

Mix_Chunk* tacTicSounds[2];
Mix_Chunk* jumpSound;
Mix_Chunk* explosionSound;
Mix_Chunk* shotgunSound;
Mix_Chunk* minigunSound;
Mix_Chunk* flameSound;
Mix_Chunk* shieldSound;
Mix_Chunk* bigjumpSound;
Mix_Chunk* punchSound;
Mix_Chunk* shoutSound;
Mix_Chunk* successSound;
Mix_Chunk* failSound;
Mix_Chunk* powerSound;
Mix_Chunk* alarmSound;

int moonCount;

namespace {

// Paired with wholePictureFiles by index: loadPictures writes the picture from file i into slot i,
// so both tables must keep the same order and length.
SDL_Surface** const wholePictureSlots[] = {
    &logoPicture, &titlePicture, &buttonBPicture, &buttonYPicture,
    &arrowUpPicture, &arrowDownPicture, &powerPicture, &grenadePicture,
};

const char* const wholePictureFiles[] = {
    "media/logo.bmp", "media/title.bmp", "media/button_b.bmp", "media/button_y.bmp",
    "media/arrow_up.bmp", "media/arrow_down.bmp", "media/power.bmp", "media/grenade.bmp",
};

// The sounds after the footstep pair, in load and free order.
Mix_Chunk** const soundSlots[] = {
    &jumpSound, &explosionSound, &shotgunSound, &minigunSound, &flameSound, &shieldSound,
    &bigjumpSound, &punchSound, &shoutSound, &successSound, &failSound, &powerSound, &alarmSound,
};

// One path per entry of soundSlots, in the same order; loadSounds indexes both tables with the
// same i.
const char* const soundFiles[] = {
    "media/sound/jump.wav", "media/sound/explosion.wav", "media/sound/shotgun.wav",
    "media/sound/minigun.wav", "media/sound/flame.wav", "media/sound/shield.wav",
    "media/sound/bigjump.wav", "media/sound/punch.wav", "media/sound/shout.wav",
    "media/sound/success.wav", "media/sound/fail.wav", "media/sound/power.wav",
    "media/sound/alarm.wav",
};

// A missing file returns null before the mixer is called; the 1 hands the stream to
// Mix_LoadWAV_RW, which closes it.
Mix_Chunk* loadSound(const char* path)
{
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (!stream)
        return nullptr;
    return Mix_LoadWAV_RW(stream, 1);
}

// Nulls the slot after freeing it, so a second call on the same slot, or a call on a slot that was
// never filled, frees nothing.
void freeSurface(SDL_Surface*& slot)
{
    if (slot)
        SDL_FreeSurface(slot);
    slot = nullptr;
}

template <size_t N> void freeAll(SDL_Surface* (&slots)[N])
{
    for (SDL_Surface*& slot : slots)
        freeSurface(slot);
}

} // namespace

// As with loadSound, a missing file gives null, and SDL_LoadBMP_RW closes the stream.
SDL_Surface* readPictureFile(const char* path)
{
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (!stream)
        return nullptr;
    return SDL_LoadBMP_RW(stream, 1);
}

SDL_Surface* makeKeyedSurface(SDL_Surface* from, SDL_Rect* source, int width, int height)
{
    SDL_Surface* made = SDL_CreateRGBSurface(SDL_SRCCOLORKEY, width, height,
                                             screenBytesPerPixel * 8, 0, 0, 0, 0);
    if (!made)
        return nullptr;
    // The blit clips to the new surface, so a target smaller than `source` keeps only its top-left
    // part.
    SDL_BlitSurface(from, source, made, nullptr);
    // Before a screen exists, the key colour is mapped through the new surface's own format
    // instead.
    SDL_PixelFormat* format = screen ? screen->format : made->format;
    SDL_SetColorKey(made, SDL_SRCCOLORKEY, SDL_MapRGB(format, 255, 0, 255));
    return made;
}

SDL_Surface* loadWholePicture(const char* path)
{
    // A picture that cannot be read gives no size to make a surface of: its slot stays
    // empty and the game starts all the same.
    SDL_Surface* file = readPictureFile(path);
    if (!file)
        return nullptr;
    // The file surface is freed right after the copy, and only the keyed copy is kept.
    SDL_Surface* made = makeKeyedSurface(file, nullptr, file->w, file->h);
    SDL_FreeSurface(file);
    return made;
}

void cutSheet(const char* path, SDL_Surface** frames, int count, int columns, int width, int height)
{
    SDL_Surface* sheet = readPictureFile(path);
    if (!sheet)
        return;
    for (int i = 0; i < count; i++) {
        // For hero.bmp, with 4 columns of 24x32, frame 5 is at column 1, row 1, so it is cut from
        // (24, 32).
        SDL_Rect cell = {(Sint16)((i % columns) * width), (Sint16)((i / columns) * height),
                         (Uint16)width, (Uint16)height};
        frames[i] = makeKeyedSurface(sheet, &cell, width, height);
    }
    SDL_FreeSurface(sheet);
}

// Probes 01_moon.bmp, 02_moon.bmp and on until one cannot be opened; with 01 to 03 present the
// loop stops at n = 4 and returns 3. A gap ends the count even when later numbers exist.
int countLevelSets()
{
    int n = 1;
    for (;; n++) {
        char name[64];
        std::snprintf(name, sizeof name, n < 10 ? "media/0%i_moon.bmp" : "media/%i_moon.bmp", n);
        FILE* file = std::fopen(name, "rb");
        if (!file)
            break;
        std::fclose(file);
    }
    return n - 1;
}

void loadPictures()
{
    for (size_t i = 0; i < sizeof wholePictureSlots / sizeof wholePictureSlots[0]; i++)
        *wholePictureSlots[i] = loadWholePicture(wholePictureFiles[i]);

    cutSheet("media/signal.bmp", signalFrames, 2, 2, 24, 32);
    cutSheet("media/blood.bmp", bloodFrames, 3, 3, 8, 8);
    cutSheet("media/smoke.bmp", smokeFrames, 3, 3, 16, 16);
    // &playerFrames[0][0] lets cutSheet treat the 8x4 array as 32 slots in a row, so sheet row r
    // fills playerFrames[r].
    cutSheet("media/hero.bmp", &playerFrames[0][0], 32, 4, 24, 32);
    static const char* const enemySheets[7] = {
        "media/enemy01.bmp", "media/enemy02.bmp", "media/enemy03.bmp", "media/enemy04.bmp",
        "media/enemy05.bmp", "media/enemy06.bmp", "media/enemy07.bmp",
    };
    for (int kind = 0; kind < 7; kind++) {
        int size = kind == 5 ? 2 : 1; // the Brute is twice the size of the others
        // Each kind fills its own 8x4 block of enemyFrames, and kind 5's cells are cut at 48x64.
        cutSheet(enemySheets[kind], &enemyFrames[kind][0][0], 32, 4, 24 * size, 32 * size);
    }
    cutSheet("media/guns.bmp", gunIcons, 4, 4, 32, 10);
    cutSheet("media/gun00.bmp", &gun00Frames[0][0], 6, 3, 24, 32);
    cutSheet("media/gun01.bmp", &gun01Frames[0][0], 6, 3, 24, 32);

    // Only the top-left 32x1 of the tracer is kept: the blit clips to the surface.
    if (SDL_Surface* file = readPictureFile("media/gun02.bmp")) {
        gun02Picture = makeKeyedSurface(file, nullptr, 32, 1);
        SDL_FreeSurface(file);
    }
    cutSheet("media/gun03.bmp", gun03Frames, 2, 2, 16, 16);

    // The flame's sheet is indexed by column first: [facing][flicker frame].
    if (SDL_Surface* sheet = readPictureFile("media/gun04.bmp")) {
        for (int column = 0; column < 2; column++)
            for (int row = 0; row < 3; row++) {
                SDL_Rect cell = {(Sint16)(64 * column), (Sint16)(16 * row), 64, 16};
                // For example, gun04Frames[1][2] is cut from (64, 32).
                gun04Frames[column][row] = makeKeyedSurface(sheet, &cell, 64, 16);
            }
        SDL_FreeSurface(sheet);
    }

    // Counted before loadLevelPictures runs, because chooseLevelSet draws from moonCount.
    moonCount = countLevelSets();
    // The level slots are emptied first because loadLevelPictures starts by freeing whatever they
    // hold.
    cloudsPicture = nullptr;
    moonPicture = nullptr;
    for (SDL_Surface*& tile : farTiles) tile = nullptr;
    for (SDL_Surface*& tile : nearTiles) tile = nullptr;
    for (SDL_Surface*& tile : mapTiles) tile = nullptr;
    for (SDL_Surface*& tile : frontTiles) tile = nullptr;
    loadLevelPictures();
}

void loadSounds()
{
    // The footstep pair is kept in its own array, indexed 0 and 1 by playAnimationStep.
    tacTicSounds[0] = loadSound("media/sound/tac.wav");
    tacTicSounds[1] = loadSound("media/sound/tic.wav");
    for (size_t i = 0; i < sizeof soundSlots / sizeof soundSlots[0]; i++)
        *soundSlots[i] = loadSound(soundFiles[i]);
}

void freeSounds()
{
    for (Mix_Chunk*& chunk : tacTicSounds) {
        if (chunk)
            Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    for (Mix_Chunk** slot : soundSlots) {
        if (*slot)
            Mix_FreeChunk(*slot);
        *slot = nullptr;
    }
    // Runs only after every chunk has been freed and its slot cleared.
    Mix_CloseAudio();
}

// Mirrors loadPictures slot for slot; each slot ends null, and the level set is freed last.
void freePictures()
{
    for (SDL_Surface** slot : wholePictureSlots)
        freeSurface(*slot);
    freeAll(signalFrames);
    freeAll(bloodFrames);
    freeAll(smokeFrames);
    for (auto& row : playerFrames) freeAll(row);
    for (auto& kind : enemyFrames)
        for (auto& row : kind) freeAll(row);
    freeAll(gunIcons);
    for (auto& row : gun00Frames) freeAll(row);
    for (auto& row : gun01Frames) freeAll(row);
    freeSurface(gun02Picture);
    freeAll(gun03Frames);
    for (auto& column : gun04Frames) freeAll(column);
    freeLevelPictures();
}

void drawPicture(SDL_Surface* picture, int x, int y)
{
    if (!picture || !screen)
        return;
    // SDL_BlitSurface reads only x and y of the destination rectangle, so its zero size does not
    // matter.
    SDL_Rect where = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(picture, nullptr, screen, &where);
}

void playSound(Mix_Chunk* chunk)
{
    if (chunk)
        Mix_PlayChannel(-1, chunk, 0);
}
