#pragma once
// The level: a ring of 40 columns by 8 rows, its picture set and its random layout.

#include <SDL.h>
#include <cstdint>

enum MapTile {
    MapEmpty = 0, MapBody = 1, MapTop = 2, MapLeftEnd = 3, MapRightEnd = 4,
    MapBodyLeftEdge = 5, MapBodyRightEdge = 6, MapLeftEndJoined = 7, MapRightEndJoined = 8,
    MapBodyLeftJoined = 9, MapBodyRightJoined = 10
};

const int levelColumns = 40;
const int levelRows = 8;
const int levelWidth = 1280;

struct LevelLayout {
    float moonX;
    int32_t farGrid[10][8];
    int32_t nearGrid[10][8];
    int32_t mapGrid[40][8];
    int32_t frontGrid[80][8];
    int32_t solidGrid[40][8];
};

extern LevelLayout level;

extern SDL_Surface* cloudsPicture;
extern SDL_Surface* moonPicture;
extern SDL_Surface* farTiles[4];
extern SDL_Surface* nearTiles[4];
extern SDL_Surface* mapTiles[10];
extern SDL_Surface* frontTiles[6];

// Frees the current set and sets every slot empty.
void freeLevelPictures();
void loadLevelPictures();
void generateLevel(LevelLayout& layout);
// The file name prefix of picture set n ("media//03_").
void levelSetPrefix(int n, char* buffer, int size);
// The set a new game uses, drawn from rand() when there is a set to draw from.
int chooseLevelSet();

// The finishing passes of the generator over a grid of platform pieces (2, 3, 4), in the
// order it runs them. Neighbours of columns 0 and 39 are taken across the seam.
void fillPlatformBodies(LevelLayout& layout);
void markPlatformEdges(LevelLayout& layout);
void joinPlatformEdges(LevelLayout& layout);
