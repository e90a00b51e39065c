/*
 * Builds each game's level: one numbered picture set cut into tiles, and a random layout in a
 * LevelLayout. loadLevelPictures frees the previous set, then loads the clouds, the moon and four
 * tile strips from files named by levelSetPrefix. generateLevel clears every grid, scatters
 * background tiles, makes row 7 solid ground, and places platform rows from row 6 up to row 3.
 * Three passes then turn tops and ends into body and edge pieces, and front decorations come last.
 * The grids are indexed [column][row], and leftOf and rightOf join columns 0 and 39 into a ring.
 */
#include "game/level.h"

#include "assets/assets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

LevelLayout level;

SDL_Surface* cloudsPicture = nullptr;
SDL_Surface* moonPicture = nullptr;
SDL_Surface* farTiles[4];
SDL_Surface* nearTiles[4];
SDL_Surface* mapTiles[10];
SDL_Surface* frontTiles[6];

namespace {

void freeSlot(SDL_Surface*& slot)
{
    if (slot)
        SDL_FreeSurface(slot);
    slot = nullptr;
}

template <size_t N> void freeSlots(SDL_Surface* (&slots)[N])
{
    for (SDL_Surface*& slot : slots)
        freeSlot(slot);
}

// Tiles of 32x32 from one picture, stepping `stepX`, `stepY` from the top-left corner.
// A tile that does not lie wholly inside the picture (a picture of the wrong size) stays
// empty rather than showing the black of an unfilled surface.
void cutTiles(const char* prefix, const char* name, SDL_Surface** tiles, int count,
              int stepX, int stepY)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", prefix, name);
    SDL_Surface* picture = readPictureFile(path);
    if (!picture)
        return;
    for (int i = 0; i < count; i++) {
        // back1.bmp steps by 32 across, so tile 3 is cut from (96, 0) and needs a picture at least
        // 128 wide; front.bmp steps down instead, so tile 5 is cut from (0, 160).
        int x = i * stepX, y = i * stepY;
        if (x + 32 > picture->w || y + 32 > picture->h)
            continue;
        SDL_Rect cut = {(Sint16)x, (Sint16)y, 32, 32};
        tiles[i] = makeKeyedSurface(picture, &cut, 32, 32);
    }
    SDL_FreeSurface(picture);
}

SDL_Surface* loadSetPicture(const char* prefix, const char* name)
{
    char path[64];
    std::snprintf(path, sizeof path, "%s%s", prefix, name);
    return loadWholePicture(path);
}

// One row of platforms, from left to right in groups with a random gap after each
// group. A platform that would reach column 38 is left out, so the seam of the ring
// (columns 38, 39 and 0) stays clear.
void placePlatformRow(LevelLayout& layout, int row, int groupSize, int middleKinds)
{
    // Starts at column 1 to 5. A platform with m middle pieces spans m + 2 columns, and the next
    // one starts a column further on. For example, col 4 and m 2 give a left end at 4, tops at 5
    // and 6, a right end at 7, and the next col is 9.
    int col = std::rand() % 5 + 1;
    for (;;) {
        int n = std::rand() % groupSize + 1;
        for (int i = 0; i < n; i++) {
            int m = std::rand() % middleKinds;
            // A left-out platform does not move col, so a later draw with a smaller m may still
            // fit.
            if (col + m + 3 > 39)
                continue;
            layout.mapGrid[col][row] = MapLeftEnd;
            for (int c = col + 1; c <= col + m; c++)
                layout.mapGrid[c][row] = MapTop;
            layout.mapGrid[col + m + 1][row] = MapRightEnd;
            for (int c = col; c <= col + m + 1; c++)
                layout.solidGrid[c][row] = 1;
            col = col + m + 3;
        }
        // After each group comes a further gap of 0 to 9 columns; the row ends once col passes 34.
        col = col + std::rand() % 10;
        if (col > 34)
            break;
    }
}

// Columns wrap: the left of 0 is 39, and the right of 39 is 0.
int leftOf(int col) { return col == 0 ? levelColumns - 1 : col - 1; }
int rightOf(int col) { return col == levelColumns - 1 ? 0 : col + 1; }

} // namespace

void freeLevelPictures()
{
    freeSlot(cloudsPicture);
    freeSlot(moonPicture);
    freeSlots(farTiles);
    freeSlots(nearTiles);
    freeSlots(mapTiles);
    freeSlots(frontTiles);
}

void levelSetPrefix(int n, char* buffer, int size)
{
    if (size <= 0)
        return;
    // Set 12 gives "media//12_"; snprintf cuts a longer prefix to fit the buffer.
    std::snprintf(buffer, (size_t)size, n <= 9 ? "media//0%i_" : "media//%i_", n);
}

int chooseLevelSet()
{
    // Without any set on disk there is no number to draw; set 1's files are then missing
    // too, so the game plays on with nothing drawn for the level pictures.
    if (moonCount <= 0)
        return 1;
    // Uniform over 1..moonCount: with 3 sets, this gives 1, 2 or 3.
    return std::rand() % moonCount + 1;
}

void loadLevelPictures()
{
    // Freeing first means each new game does not leak the old set, and a file missing from the new
    // set leaves its slot null rather than showing the old picture.
    freeLevelPictures();
    char prefix[32];
    levelSetPrefix(chooseLevelSet(), prefix, sizeof prefix);
    cloudsPicture = loadSetPicture(prefix, "clouds.bmp");
    moonPicture = loadSetPicture(prefix, "moon.bmp");
    cutTiles(prefix, "back1.bmp", farTiles, 4, 32, 0);
    cutTiles(prefix, "back2.bmp", nearTiles, 4, 32, 0);
    cutTiles(prefix, "map.bmp", mapTiles, 10, 32, 0);
    // The three background strips step to the right, while front.bmp is a column of tiles stepping
    // down.
    cutTiles(prefix, "front.bmp", frontTiles, 6, 0, 32);
}

// Walks each column from the top down. Once a top has been seen, every empty cell below it becomes
// body, all the way to row 7, so a top at row 3 fills rows 4 to 7 unless another piece is in the
// way. Ends are not tops and are left for markPlatformEdges.
void fillPlatformBodies(LevelLayout& layout)
{
    for (int col = 0; col < levelColumns; col++) {
        bool underTop = false;
        for (int r = 0; r < levelRows; r++) {
            int32_t& cell = layout.mapGrid[col][r];
            if (cell == MapTop)
                underTop = true;
            else if (underTop && cell == MapEmpty)
                cell = MapBody;
        }
    }
}

// Below a left end, empty cells become left edge pieces, and below a right end, right edge pieces.
// An edge is marked joined when its outer neighbour is not empty. The mode follows the nearest end
// above in the same column.
void markPlatformEdges(LevelLayout& layout)
{
    enum { None, Left, Right };
    for (int col = 0; col < levelColumns; col++) {
        int mode = None;
        for (int r = 0; r < levelRows; r++) {
            int32_t& cell = layout.mapGrid[col][r];
            if (cell == MapLeftEnd)
                mode = Left;
            else if (cell == MapRightEnd)
                mode = Right;
            else if (cell == MapEmpty && mode == Left)
                cell = layout.mapGrid[leftOf(col)][r] == MapEmpty ? MapBodyLeftEdge : MapBodyLeftJoined;
            else if (cell == MapEmpty && mode == Right)
                cell = layout.mapGrid[rightOf(col)][r] == MapEmpty ? MapBodyRightEdge
                                                                   : MapBodyRightJoined;
        }
    }
}

// Any neighbour above zero counts as filled. Cells already changed to a joined kind in a column to
// the left stay above zero, so this in-place sweep gives the same result as one over an unchanged
// copy.
void joinPlatformEdges(LevelLayout& layout)
{
    for (int col = 0; col < levelColumns; col++)
        for (int r = 0; r < levelRows; r++) {
            int32_t& cell = layout.mapGrid[col][r];
            bool leftFilled = layout.mapGrid[leftOf(col)][r] > 0;
            bool rightFilled = layout.mapGrid[rightOf(col)][r] > 0;
            if (cell == MapLeftEnd && leftFilled)
                cell = MapLeftEndJoined;
            else if (cell == MapRightEnd && rightFilled)
                cell = MapRightEndJoined;
            else if (cell == MapBodyLeftEdge && leftFilled)
                cell = MapBodyLeftJoined;
            else if (cell == MapBodyRightEdge && rightFilled)
                cell = MapBodyRightJoined;
        }
}

void generateLevel(LevelLayout& layout)
{
    std::memset(layout.farGrid, 0, sizeof layout.farGrid);
    std::memset(layout.nearGrid, 0, sizeof layout.nearGrid);
    std::memset(layout.mapGrid, 0, sizeof layout.mapGrid);
    std::memset(layout.frontGrid, 0, sizeof layout.frontGrid);
    std::memset(layout.solidGrid, 0, sizeof layout.solidGrid);

    // Only the first 10 columns are used: row 1 of farGrid and row 2 of nearGrid each get a random
    // tile from 1 to 4.
    for (int col = 0; col < 10; col++)
        layout.farGrid[col][1] = std::rand() % 4 + 1;
    for (int col = 0; col < 10; col++)
        layout.nearGrid[col][2] = std::rand() % 4 + 1;

    // The ground on row 7 is solid across the whole ring, whatever mapGrid holds there.
    for (int col = 0; col < levelColumns; col++)
        layout.solidGrid[col][7] = 1;

    // Row 6 gets groups of 1 to 5 platforms that are 2 to 4 columns wide; rows 5 to 3 get groups
    // of 1 to 3 platforms that are 2 or 3 columns wide.
    placePlatformRow(layout, 6, 5, 3);
    for (int row = 5; row >= 3; row--)
        placePlatformRow(layout, row, 3, 2);

    // The order matters: bodies first, so the edges fill only what is still empty, and joining
    // last, when every neighbour is final.
    fillPlatformBodies(layout);
    markPlatformEdges(layout);
    joinPlatformEdges(layout);

    for (int col = 0; col < 80; col++)
        layout.frontGrid[col][7] = 1;
    // Two thresholds per level: some levels are bare, some crowded with decorations.
    int a = std::rand() % 10;
    int b = std::rand() % 10;
    for (int col = 0; col < 80; col++) {
        // A column is decorated when a draw from 0 to 9 exceeds a; with a = 7, that is 2 columns
        // in 10 on average.
        if (!(a < std::rand() % 10))
            continue;
        // With b, a decorated column gets either a two-row piece (2 above 3) or a single 4;
        // otherwise, half of the time, a 5 or a 6 on row 6.
        if (b < std::rand() % 10) {
            if (std::rand() % 2 == 1) {
                layout.frontGrid[col][5] = 2;
                layout.frontGrid[col][6] = 3;
            } else {
                layout.frontGrid[col][6] = 4;
            }
        } else if (std::rand() % 2 == 1) {
            layout.frontGrid[col][6] = std::rand() % 2 == 1 ? 5 : 6;
        }
    }
}
