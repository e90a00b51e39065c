/*
 * Checks the level module against recorded rand() sequences, hand-painted grids and generated
 * bitmaps. RandTape records a seed's sequence and then reseeds, so a test can replay the draws the
 * generator is about to make, then compare the next rand() with the tape to show nothing extra was
 * drawn. Picture tests write BMP strips whose cells carry colours derived from their index into a
 * temporary media directory, switch into it, and check which global tile slots the loader fills;
 * the fixture frees those slots after each test. Layout tests run the generator over hundreds of
 * seeds for invariants, and run the three platform passes in order on painted maps.
 */
#include "assets/assets.h"
#include "game/level.h"
#include "test_support.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A recorded stretch of rand()'s sequence for a seed, read in order like the generator.
struct RandTape {
    // The recorded values, consumed in order from `next`; draw() throws through at() if a test
    // reads past the recorded count.
    std::vector<int> values;
    size_t next = 0;
    explicit RandTape(unsigned seed, size_t count = 2000)
    {
        std::srand(seed);
        for (size_t i = 0; i < count; i++)
            values.push_back(std::rand());
        // Reseeding puts rand() back at the start of the sequence, so code run afterwards draws
        // exactly the values the tape holds, in the same order.
        std::srand(seed);
    }
    int draw() { return values.at(next++); }
};

LevelLayout generated(unsigned seed)
{
    LevelLayout layout;
    // Filling with 0x55 bytes makes any cell the generator leaves unwritten read as 0x55555555,
    // which the range checks reject.
    std::memset(&layout, 0x55, sizeof layout); // every cell must be written
    // Set to a known value so the tests can check that the generator leaves it unchanged.
    layout.moonX = 12.5f;
    // Seeding with the same seed a RandTape uses lines the generator's draws up with that tape.
    std::srand(seed);
    generateLevel(layout);
    return layout;
}

bool isPiece(int v)
{
    return v == MapTop || v == MapLeftEnd || v == MapRightEnd || v == MapLeftEndJoined ||
           v == MapRightEndJoined;
}

// Platforms of one row as (first column, length) from the solid grid.
std::vector<std::pair<int, int>> platformsOf(const LevelLayout& layout, int row)
{
    std::vector<std::pair<int, int>> found;
    for (int col = 0; col < 40; col++) {
        if (!layout.solidGrid[col][row])
            continue;
        int start = col;
        // The while stops on a zero cell or at 40, and the for's increment then steps past that
        // zero cell, which cannot start a run. Example: solid cells 4 to 6 give {4, 3}; col leaves
        // the while at 7 and the scan resumes at 8.
        while (col < 40 && layout.solidGrid[col][row])
            col++;
        found.push_back({start, col - start});
    }
    return found;
}

} // namespace

TEST(LevelSetPrefix, TwoDigitsBelowTen)
{
    struct Case { int set; const char* prefix; };
    const Case cases[] = {
        {1, "media//01_"}, {3, "media//03_"}, {9, "media//09_"}, {10, "media//10_"}, {12, "media//12_"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        levelSetPrefix(c.set, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.prefix) << c.set;
    }
    // A five-byte buffer holds four characters and the terminator, so the prefix is cut to "medi".
    char tiny[5];
    levelSetPrefix(3, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "medi");
}

TEST(LevelSetChoice, DrawsOneNumberAndNeverDividesByZero)
{
    struct Case { int sets; };
    for (Case c : {Case{1}, Case{3}, Case{12}}) {
        RandTape tape(77);
        moonCount = c.sets;
        // The tape's constructor reseeded rand(), so the single draw equals the tape's first
        // value; with 3 sets, a draw of 7 gives 7 % 3 + 1 = 2.
        EXPECT_EQ(chooseLevelSet(), tape.draw() % c.sets + 1) << c.sets;
        // The next rand() matching the tape's second value shows that exactly one value was
        // consumed.
        EXPECT_EQ(std::rand(), tape.draw()) << "exactly one draw with " << c.sets << " sets";
    }
    // No set on disk: set 1, whose files are then missing too, and no draw at all.
    RandTape tape(78);
    // With zero sets the result is 1, and the tape's first value is still the next rand(), so no
    // modulo by zero is reached.
    moonCount = 0;
    EXPECT_EQ(chooseLevelSet(), 1);
    EXPECT_EQ(std::rand(), tape.draw());
}

namespace {

// Writes a 24-bit BMP whose 32x32 cells, counted along x then y, are coloured
// (10 * i + 5, 200 - 10 * i, 40).
void writeTileStrip(const std::string& path, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(0, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    // Cells per row, rounded up so that a partial cell at the right edge still gets an index;
    // SDL_FillRect clips it to the surface.
    int across = (w + 31) / 32;
    for (int y = 0; y < h; y += 32)
        for (int x = 0; x < w; x += 32) {
            // Example: in a 128-wide strip across is 4, so the cell at x 64, y 0 has index 2 and
            // is coloured (25, 180, 40).
            int i = (y / 32) * across + x / 32;
            SDL_Rect cell = {(Sint16)x, (Sint16)y, 32, 32};
            SDL_FillRect(s, &cell, SDL_MapRGB(s->format, (Uint8)(10 * i + 5), (Uint8)(200 - 10 * i), 40));
        }
    SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
}

uint16_t pixelOf(SDL_Surface* s, int x, int y)
{
    SDL_LockSurface(s);
    // pitch counts bytes, so halving it gives the row stride in 16-bit pixels.
    uint16_t v = ((uint16_t*)s->pixels)[y * (s->pitch / 2) + x];
    SDL_UnlockSurface(s);
    return v;
}

struct LevelPictures : ::testing::Test {
    TempDir dir;
    void SetUp() override
    {
        // The screen is set up before any load, since the tiles are checked for 16-bit format and
        // for screen colours.
        useTestScreen();
        mkdir(dir.file("media").c_str(), 0755);
    }
    // Freeing after each test keeps one test's tiles out of the globals the next test checks.
    void TearDown() override { freeLevelPictures(); }
};

} // namespace

TEST_F(LevelPictures, TilesAreCutAlongTheirPictures)
{
    writeTileStrip(dir.file("media/01_back1.bmp"), 128, 32);
    writeTileStrip(dir.file("media/01_map.bmp"), 320, 32);
    // The strip is one cell wide, so across is 1, the cell index is y / 32, and it runs from 0 to
    // 5.
    writeTileStrip(dir.file("media/01_front.bmp"), 32, 192); // a column of six
    writeTileStrip(dir.file("media/01_moon.bmp"), 40, 20);
    // The loader's files are reached through relative media/ paths, so the test switches into the
    // temporary directory for this scope.
    InDirectory in(dir.path);
    // With one set, chooseLevelSet gives set 1, which matches the 01_ files written above.
    moonCount = 1;
    loadLevelPictures();

    ASSERT_NE(moonPicture, nullptr);
    EXPECT_EQ(moonPicture->w, 40);
    EXPECT_EQ(moonPicture->h, 20);
    EXPECT_EQ(cloudsPicture, nullptr); // its file is missing
    for (SDL_Surface* tile : nearTiles)
        EXPECT_EQ(tile, nullptr);

    struct Case { SDL_Surface* tile; int index; };
    const Case cases[] = {
        {farTiles[0], 0}, {farTiles[3], 3}, {mapTiles[0], 0}, {mapTiles[9], 9},
        {frontTiles[0], 0}, {frontTiles[5], 5},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.tile, nullptr) << c.index;
        EXPECT_EQ(c.tile->w, 32);
        EXPECT_EQ(c.tile->h, 32);
        EXPECT_EQ(c.tile->format->BitsPerPixel, 16);
        // The bottom-right pixel having cell i's colour shows that tile i was cut from cell i; the
        // same colour at the top-left shows the tile lies wholly inside that cell rather than
        // straddling two cells.
        EXPECT_EQ(pixelOf(c.tile, 31, 31),
                  screenColour(10 * c.index + 5, 200 - 10 * c.index, 40)) << c.index;
        EXPECT_EQ(pixelOf(c.tile, 0, 0), pixelOf(c.tile, 31, 31)) << c.index;
        EXPECT_TRUE(c.tile->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(c.tile->format->colorkey, screenColour(255, 0, 255));
    }
}

TEST_F(LevelPictures, WrongSizesLeaveTheMissingTilesEmpty)
{
    // 300 pixels hold nine whole 32-pixel cells (288); a tenth tile would need 320.
    writeTileStrip(dir.file("media/01_map.bmp"), 300, 32); // too narrow for the tenth tile
    // 40 rows hold one whole cell, so only the first front tile can be cut.
    writeTileStrip(dir.file("media/01_front.bmp"), 32, 40);
    // A 10x10 picture is smaller than one tile.
    writeTileStrip(dir.file("media/01_back2.bmp"), 10, 10);
    InDirectory in(dir.path);
    moonCount = 1;
    loadLevelPictures();
    for (int i = 0; i < 9; i++)
        EXPECT_NE(mapTiles[i], nullptr) << i;
    EXPECT_EQ(mapTiles[9], nullptr);
    EXPECT_NE(frontTiles[0], nullptr);
    for (int i = 1; i < 6; i++)
        EXPECT_EQ(frontTiles[i], nullptr) << i;
    for (SDL_Surface* tile : nearTiles)
        EXPECT_EQ(tile, nullptr);
}

TEST_F(LevelPictures, ANewSetReplacesTheOldAndNoSetLeavesNothing)
{
    writeTileStrip(dir.file("media/01_map.bmp"), 320, 32);
    InDirectory in(dir.path);
    moonCount = 1;
    loadLevelPictures();
    ASSERT_NE(mapTiles[0], nullptr);
    // With no sets chooseLevelSet returns 1, so the reload looks again for 01_ files, which are
    // now gone.
    moonCount = 0;
    std::rename("media/01_map.bmp", "media/gone.bmp");
    loadLevelPictures(); // set 1 again, now without files: every slot empties
    for (SDL_Surface* tile : mapTiles)
        EXPECT_EQ(tile, nullptr);
}

TEST(LevelGenerator, InvariantsHoldForManySeeds)
{
    bool sawFourCells = false, sawThreeCells = false;
    for (unsigned seed = 1; seed <= 300; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        LevelLayout L = generated(seed);
        EXPECT_EQ(L.moonX, 12.5f);
        for (int col = 0; col < 40; col++) {
            // Row 7 is solid ground across all 40 columns.
            EXPECT_EQ(L.solidGrid[col][7], 1);
            for (int r = 0; r < 8; r++) {
                int v = L.mapGrid[col][r];
                ASSERT_TRUE(v >= 0 && v <= 10) << col << "," << r;
                // Only platform pieces are solid, and only in rows 3 to 6 besides the ground.
                if (r < 7) {
                    EXPECT_EQ(L.solidGrid[col][r], (int)(isPiece(v) && r >= 3)) << col << "," << r;
                }
                if (r < 3) {
                    EXPECT_EQ(v, 0) << col << "," << r;
                }
            }
        }
        // Columns 0, 38 and 39 hold no map piece in any row, including the ground row.
        for (int col : {0, 38, 39})
            for (int r = 0; r < 8; r++)
                EXPECT_EQ(L.mapGrid[col][r], 0) << "column " << col;
        for (int row = 3; row <= 6; row++)
            for (auto [start, length] : platformsOf(L, row)) {
                EXPECT_GE(length, 2);
                // Row 6 allows one more middle piece than rows 3 to 5, so its platforms can reach
                // four cells.
                EXPECT_LE(length, row == 6 ? 4 : 3) << "row " << row;
                // These flags make sure the seeds actually produce the longest platform under each
                // rule, so the length bounds are tested at their limits.
                sawFourCells |= length == 4;
                sawThreeCells |= row != 6 && length == 3;
                int first = L.mapGrid[start][row], last = L.mapGrid[start + length - 1][row];
                EXPECT_TRUE(first == MapLeftEnd || first == MapLeftEndJoined);
                EXPECT_TRUE(last == MapRightEnd || last == MapRightEndJoined);
                for (int c = start + 1; c < start + length - 1; c++)
                    EXPECT_EQ(L.mapGrid[c][row], MapTop);
            }
        for (int col = 0; col < 10; col++)
            for (int r = 0; r < 8; r++) {
                // The 10 far columns are filled only in row 1 and the 10 near columns only in row
                // 2, with values of at most 4.
                EXPECT_EQ(L.farGrid[col][r] != 0, r == 1);
                EXPECT_EQ(L.nearGrid[col][r] != 0, r == 2);
                EXPECT_LE(L.farGrid[col][r], 4);
                EXPECT_LE(L.nearGrid[col][r], 4);
            }
        for (int col = 0; col < 80; col++) {
            EXPECT_EQ(L.frontGrid[col][7], 1);
            // Front row 5 holds 2 exactly when row 6 holds 3, so these two values always appear as
            // a pair.
            EXPECT_EQ(L.frontGrid[col][5] == 2, L.frontGrid[col][6] == 3) << col;
            for (int r = 0; r < 5; r++)
                EXPECT_EQ(L.frontGrid[col][r], 0);
        }
    }
    EXPECT_TRUE(sawFourCells);
    EXPECT_TRUE(sawThreeCells);
}

namespace {

// Follows the layout rules over a recorded rand() sequence; returns the platforms of a
// row as (first column, middle pieces) and counts the rows that hit the right edge.
std::vector<std::pair<int, int>> expectedRow(RandTape& tape, int groupSize, int middleKinds,
                                             int& skips, int& endsAt37)
{
    std::vector<std::pair<int, int>> platforms;
    // The first platform starts in column 1 to 5.
    int col = tape.draw() % 5 + 1;
    do {
        // Each group holds 1 to groupSize platforms.
        int n = tape.draw() % groupSize + 1;
        while (n-- > 0) {
            // m middle pieces make a platform m + 2 cells long; with the one-cell gap after it,
            // the next column is col + m + 3. Example: col 3 and m 1 fill cells 3 to 5, and col
            // becomes 7.
            int m = tape.draw() % middleKinds;
            // A platform that would end past column 37 is skipped, but its draw has already been
            // taken, so later draws stay aligned. Example: col 36 and m 1 give 40 > 39, which is a
            // skip.
            if (col + m + 3 > 39) {
                skips++;
                continue;
            }
            // col + m + 3 == 39 means the platform's last cell is column 37, the furthest a
            // platform may reach.
            endsAt37 += col + m + 3 == 39;
            platforms.push_back({col, m});
            col += m + 3;
        }
        // Each group is followed by 0 to 9 extra columns of gap; the row ends once col passes 34.
        col += tape.draw() % 10;
    } while (col <= 34);
    return platforms;
}

} // namespace

TEST(LevelGenerator, DrawsFromRandInTheRulesOrder)
{
    int skips = 0, endsAt37 = 0, bareForegrounds = 0;
    for (unsigned seed = 1; seed <= 200; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandTape tape(seed);
        LevelLayout L = generated(seed);

        // Draw order: ten far values, ten near values, then rows 6, 5, 4 and 3, then the
        // foreground.
        for (int col = 0; col < 10; col++)
            EXPECT_EQ(L.farGrid[col][1], tape.draw() % 4 + 1);
        for (int col = 0; col < 10; col++)
            EXPECT_EQ(L.nearGrid[col][2], tape.draw() % 4 + 1);

        struct RowRule { int row, groupSize, middleKinds; };
        // Row 6 draws groups of up to five platforms with up to two middle pieces; rows 5 to 3
        // draw groups of up to three with at most one middle piece.
        for (RowRule rule : {RowRule{6, 5, 3}, RowRule{5, 3, 2}, RowRule{4, 3, 2}, RowRule{3, 3, 2}}) {
            auto want = expectedRow(tape, rule.groupSize, rule.middleKinds, skips, endsAt37);
            auto got = platformsOf(L, rule.row);
            ASSERT_EQ(got.size(), want.size()) << "row " << rule.row;
            for (size_t i = 0; i < want.size(); i++) {
                EXPECT_EQ(got[i].first, want[i].first) << "row " << rule.row;
                // The tape yields middle-piece counts while the solid grid yields whole lengths,
                // which are two longer.
                EXPECT_EQ(got[i].second, want[i].second + 2) << "row " << rule.row;
            }
        }

        // a and b are thresholds drawn once per layout. Later draws happen only on the branch
        // taken, so a column consumes one to four values: one if its first draw does not exceed a,
        // three through the paired branch, and up to four through the 5/6 branch.
        int a = tape.draw() % 10, b = tape.draw() % 10;
        int decorated = 0;
        for (int col = 0; col < 80; col++) {
            int upper = 0, lower = 0;
            if (a < tape.draw() % 10) {
                if (b < tape.draw() % 10) {
                    if (tape.draw() % 2 == 1)
                        upper = 2, lower = 3;
                    else
                        lower = 4;
                } else if (tape.draw() % 2 == 1) {
                    lower = tape.draw() % 2 == 1 ? 5 : 6;
                }
            }
            EXPECT_EQ(L.frontGrid[col][5], upper) << col;
            EXPECT_EQ(L.frontGrid[col][6], lower) << col;
            decorated += lower != 0;
        }
        // A layout counts as bare when no column gets a lower decoration, for example when a is 9
        // and no draw can exceed it.
        bareForegrounds += decorated == 0;
        // Nothing more was drawn than the rules ask for.
        EXPECT_EQ(std::rand(), tape.draw());
    }
    // The seeds reach both ends of the row rules.
    EXPECT_GT(skips, 0);
    // Together with skips, this shows the seeds reach both the skip at the right edge and a
    // platform ending exactly at column 37.
    EXPECT_GT(endsAt37, 0);
    EXPECT_GT(bareForegrounds, 0);
}

namespace {

// A picture of part of mapGrid: one string per row, one character per column from
// `firstColumn`; '.' is 0, '1'..'9' the values, 'a' is 10.
using Picture = std::vector<std::string>;

void paint(LevelLayout& L, int firstColumn, const Picture& rows)
{
    // Clearing the whole map first leaves every unpainted cell at 0, so only the picture's pieces
    // are present.
    std::memset(L.mapGrid, 0, sizeof L.mapGrid);
    for (int r = 0; r < 8; r++)
        for (size_t i = 0; i < rows[r].size(); i++) {
            char ch = rows[r][i];
            // The i-th character of row r lands in column firstColumn + i.
            L.mapGrid[firstColumn + i][r] = ch == '.' ? 0 : ch == 'a' ? 10 : ch - '0';
        }
}

Picture snapshot(const LevelLayout& L, int firstColumn, int width)
{
    Picture rows(8);
    for (int r = 0; r < 8; r++)
        for (int i = 0; i < width; i++) {
            int v = L.mapGrid[firstColumn + i][r];
            // Uses the inverse of paint's coding, so a result compares as a whole against an
            // expected picture.
            rows[r] += v == 0 ? '.' : v == 10 ? 'a' : (char)('0' + v);
        }
    return rows;
}

} // namespace

TEST(LevelGenerator, BodiesEdgesAndJoinsOnHandMadePlatforms)
{
    struct Case { const char* what; int first; Picture before, after; };
    // In these cases the body under a left end 3 is 5, under a middle 2 it is 1, and under a right
    // end 4 it is 6; 7, 9 and a arise only where one platform's pieces meet another's.
    const Case cases[] = {
        {"a lone platform hangs a body under its middle and edges under its ends", 4,
         {".....", ".....", ".....", ".....", ".324.", ".....", ".....", "....."},
         {".....", ".....", ".....", ".....", ".324.", ".516.", ".516.", ".516."}},
        {"a lower platform keeps its pieces; its end beside an edge joins", 9,
         {".....", ".....", ".....", ".324.", ".....", ".....", "..34.", "....."},
         {".....", ".....", ".....", ".324.", ".516.", ".516.", ".574.", ".516."}},
        {"a right edge beside a lower platform, and the edges under it, join both ways", 16,
         {"......", "......", "......", ".324..", "......", "....34", "......", "......"},
         {"......", "......", "......", ".324..", ".516..", ".51a74", ".51a96", ".51a96"}},
        {"a lower platform under the right end of a two-cell one", 29,
         {".....", ".....", ".....", ".....", ".34..", ".....", "..34.", "....."},
         {".....", ".....", ".....", ".....", ".34..", ".56..", ".574.", ".596."}},
    };
    for (const Case& c : cases) {
        LevelLayout L;
        paint(L, c.first, c.before);
        // The passes run in this order. joinPlatformEdges then rewrites some cells that
        // markPlatformEdges left, as the next test's intermediate picture shows.
        fillPlatformBodies(L);
        markPlatformEdges(L);
        joinPlatformEdges(L);
        EXPECT_EQ(snapshot(L, c.first, (int)c.before[0].size()), c.after) << c.what;
    }
}

TEST(LevelGenerator, EdgePassSeesTheRightNeighbourBeforeItsOwnPass)
{
    // Before the joins, a right edge beside an unprocessed column is a plain edge (6) and
    // a left edge beside an already processed one is joined (9).
    LevelLayout L;
    paint(L, 16, {"......", "......", "......", ".324..", "......", "....34", "......", "......"});
    fillPlatformBodies(L);
    markPlatformEdges(L);
    // Compared with the third case above, the join pass later turns row 5's 3 into 7, and turns
    // the 6 in column 3 of rows 6 and 7 into a.
    EXPECT_EQ(snapshot(L, 16, 6),
              (Picture{"......", "......", "......", ".324..", ".516..", ".51a34", ".51696", ".51696"}));
}
