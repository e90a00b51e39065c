#pragma once
// Every picture and sound of the game, loaded once at start-up into its slot.
// A slot whose file could not be read stays null and is simply never seen or heard.

#include <SDL.h>
#include <SDL_mixer.h>

extern SDL_Surface* logoPicture;
extern SDL_Surface* titlePicture;
extern SDL_Surface* buttonBPicture;
extern SDL_Surface* buttonYPicture;
extern SDL_Surface* arrowUpPicture;
extern SDL_Surface* arrowDownPicture;
extern SDL_Surface* powerPicture;
extern SDL_Surface* grenadePicture;

extern SDL_Surface* signalFrames[2];
extern SDL_Surface* bloodFrames[3];
extern SDL_Surface* smokeFrames[3];
extern SDL_Surface* playerFrames[8][4];
extern SDL_Surface* enemyFrames[7][8][4];
extern SDL_Surface* gunIcons[4];
extern SDL_Surface* gun00Frames[2][3];
extern SDL_Surface* gun01Frames[2][3];
extern SDL_Surface* gun02Picture;
extern SDL_Surface* gun03Frames[2];
extern SDL_Surface* gun04Frames[2][3];

extern Mix_Chunk* tacTicSounds[2];
extern Mix_Chunk* jumpSound;
extern Mix_Chunk* explosionSound;
extern Mix_Chunk* shotgunSound;
extern Mix_Chunk* minigunSound;
extern Mix_Chunk* flameSound;
extern Mix_Chunk* shieldSound;
extern Mix_Chunk* bigjumpSound;
extern Mix_Chunk* punchSound;
extern Mix_Chunk* shoutSound;
extern Mix_Chunk* successSound;
extern Mix_Chunk* failSound;
extern Mix_Chunk* powerSound;
extern Mix_Chunk* alarmSound;

// Number of level picture sets numbered without a gap from 01.
extern int moonCount;

void loadPictures();
void loadSounds();
void freeSounds();
void freePictures();

// A 16-bit keyed copy of the rectangle `source` (null: the whole picture) of `from`,
// `width` x `height` in size. Null when no surface could be made.
SDL_Surface* makeKeyedSurface(SDL_Surface* from, SDL_Rect* source, int width, int height);
// Reads a BMP; null when it cannot be read.
SDL_Surface* readPictureFile(const char* path);
// A whole picture, ready to blit; null when the file cannot be read.
SDL_Surface* loadWholePicture(const char* path);
// Cuts `count` frames of `width` x `height` out of a sheet, rows outer and columns inner
// over `columns` columns, into `frames`. Leaves them null when the sheet cannot be read.
void cutSheet(const char* path, SDL_Surface** frames, int count, int columns, int width, int height);
int countLevelSets();

// Blits a whole picture onto the screen with its top-left corner at (x, y); a missing
// picture is simply not drawn.
void drawPicture(SDL_Surface* picture, int x, int y);

// Plays a chunk once on the first free channel; a null chunk or a full mixer stays silent.
void playSound(Mix_Chunk* chunk);
