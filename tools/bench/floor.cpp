// bench-floor: the least a frame can cost. A bare SDL program that makes the same pictures
// the same way the game does (16-bit surfaces keyed on magenta, sheets cut into frames),
// then draws the frames described in a scene file with only what the drawing rules ask
// for: the clear, the fills, the colour-keyed blits, the texts rendered and blitted, and
// the flip. Nothing else runs while a frame is drawn: every position, colour and string
// is worked out beforehand from the scene, and every text is measured beforehand too.
//
//   bench-floor SCENE            draws the frames once; under callgrind each frame is
//                                counted and dumped on its own
//   bench-floor SCENE --print    prints the frames in the format of bench-trace's draws.txt
//   bench-floor SCENE --fps N    draws N frames, going round the scene's frames, and
//                                prints the rate on the wall clock
//   bench-floor SCENE --memory   as the first, then lists where the resident memory lies
//
// The scene file is bench-trace's scene.txt: the state each frame was drawn from.

#include "achievements/exp_embedded.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// This is the 320 by 240 16-bit surface main opens. keyedCopy maps its key colour through this
// format, so loadPictures must run after the screen exists.
SDL_Surface* screen = nullptr;
TTF_Font* uiFont = nullptr;
TTF_Font* noticeFont = nullptr;
// Pictures are keyed by the same slot names bench_trace's pictureName prints, so print's blit
// lines can match draws.txt.
std::map<std::string, SDL_Surface*> pictures;

// ---- Pictures, made as the game makes them -------------------------------------------

SDL_Surface* readBmp(const std::string& path)
{
    // The trailing 1 makes the loader close the RWops. Callers return without a picture when this
    // yields null.
    return SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
}

// The source area is blitted to 0, 0 of a fresh 16-bit surface, and magenta is then made
// transparent. A failed allocation is returned as null; the caller stores it, and Builder::blit
// skips null entries.
SDL_Surface* keyedCopy(SDL_Surface* from, SDL_Rect* source, int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SRCCOLORKEY, w, h, 16, 0, 0, 0, 0);
    if (!s)
        return nullptr;
    SDL_BlitSurface(from, source, s, nullptr);
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, SDL_MapRGB(screen->format, 255, 0, 255));
    return s;
}

void whole(const std::string& name, const std::string& path)
{
    SDL_Surface* file = readBmp(path);
    if (!file)
        return;
    pictures[name] = keyedCopy(file, nullptr, file->w, file->h);
    SDL_FreeSurface(file);
}

std::string indexed(const std::string& base, int a)
{
    return base + "[" + std::to_string(a) + "]";
}

// Frame i of `count` is cut at (column * w, row * h) of the sheet; `columnsOuter` walks
// the sheet down its columns first (gun04), naming the frames [column][row].
void sheet(const std::string& base, const std::string& path, int rows, int columns, int w, int h,
           bool columnsOuter = false)
{
    SDL_Surface* file = readBmp(path);
    if (!file)
        return;
    // 1 row by 3 columns gives bloodFrames[0] to [2], and 8 by 4 gives playerFrames[row][column].
    // gun04 (3 rows, 2 columns, columnsOuter) has outer 2 and inner 3, so gun04Frames[1][2] is cut
    // at (64, 32).
    int outer = columnsOuter ? columns : rows, inner = columnsOuter ? rows : columns;
    for (int a = 0; a < outer; a++)
        for (int b = 0; b < inner; b++) {
            int row = columnsOuter ? b : a, column = columnsOuter ? a : b;
            SDL_Rect source = {(Sint16)(column * w), (Sint16)(row * h), (Uint16)w, (Uint16)h};
            // When one dimension is 1 a single index is used. For example, frontTiles with 6 rows
            // and 1 column is named frontTiles[row].
            std::string name = outer == 1   ? indexed(base, b)
                               : inner == 1 ? indexed(base, a)
                                            : indexed(indexed(base, a), b);
            pictures[name] = keyedCopy(file, &source, w, h);
        }
    SDL_FreeSurface(file);
}

void embedded(const std::string& name, const unsigned char* bytes, unsigned int size)
{
    SDL_Surface* file = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, (int)size), 1);
    if (!file)
        return;
    pictures[name] = keyedCopy(file, nullptr, file->w, file->h);
    SDL_FreeSurface(file);
}

void loadPictures(int levelSet)
{
    whole("logoPicture", "media/logo.bmp");
    whole("titlePicture", "media/title.bmp");
    whole("buttonBPicture", "media/button_b.bmp");
    whole("buttonYPicture", "media/button_y.bmp");
    whole("arrowUpPicture", "media/arrow_up.bmp");
    whole("arrowDownPicture", "media/arrow_down.bmp");
    whole("powerPicture", "media/power.bmp");
    whole("grenadePicture", "media/grenade.bmp");
    sheet("signalFrames", "media/signal.bmp", 1, 2, 24, 32);
    sheet("bloodFrames", "media/blood.bmp", 1, 3, 8, 8);
    sheet("smokeFrames", "media/smoke.bmp", 1, 3, 16, 16);
    sheet("playerFrames", "media/hero.bmp", 8, 4, 24, 32);
    for (int k = 0; k < 7; k++) {
        char path[32];
        std::snprintf(path, sizeof path, "media/enemy0%d.bmp", k + 1);
        // The sixth enemy (k 5, file enemy06) is cut at twice the size, 48 by 64. drawEnemy's kind
        // 6 offsets of 136 and -63 follow from that.
        int size = k == 5 ? 2 : 1;
        sheet(indexed("enemyFrames", k), path, 8, 4, 24 * size, 32 * size);
    }
    sheet("gunIcons", "media/guns.bmp", 1, 4, 32, 10);
    sheet("gun00Frames", "media/gun00.bmp", 2, 3, 24, 32);
    sheet("gun01Frames", "media/gun01.bmp", 2, 3, 24, 32);
    {
        SDL_Surface* file = readBmp("media/gun02.bmp");
        if (file) {
            // Only the top-left 32 by 1 pixels of gun02.bmp are kept as the picture.
            pictures["gun02Picture"] = keyedCopy(file, nullptr, 32, 1);
            SDL_FreeSurface(file);
        }
    }
    sheet("gun03Frames", "media/gun03.bmp", 1, 2, 16, 16);
    sheet("gun04Frames", "media/gun04.bmp", 3, 2, 64, 16, true);

    // With no levelset read, the level pictures are never made. Builder::blit then drops every
    // blit of them, so play frames come out without sky pictures or tiles.
    if (levelSet > 0) {
        char prefix[32];
        // levelSet 3 gives "media//03_" and levelSet 12 gives "media//12_".
        std::snprintf(prefix, sizeof prefix, levelSet <= 9 ? "media//0%d_" : "media//%d_", levelSet);
        std::string p = prefix;
        whole("cloudsPicture", p + "clouds.bmp");
        whole("moonPicture", p + "moon.bmp");
        sheet("farTiles", p + "back1.bmp", 1, 4, 32, 32);
        sheet("nearTiles", p + "back2.bmp", 1, 4, 32, 32);
        sheet("mapTiles", p + "map.bmp", 1, 10, 32, 32);
        sheet("frontTiles", p + "front.bmp", 6, 1, 32, 32);
    }
    // These two have no slot in the game. bench_trace recognises them only by their sizes, 24 by
    // 24 and 2 by 24.
    embedded("badgePicture", expBadgeBmp, expBadgeBmpSize);
    embedded("endCapPicture", expEndCapBmp, expEndCapBmpSize);
}

// ---- The frames, as lists of drawing operations --------------------------------------

struct Op {
    // The kind picks which fields matter. Fill uses rect, whole and pixel; Blit uses name,
    // surface, rect.x, rect.y and jitter; Text uses name, font, text, rect and colour; Flip uses
    // none.
    enum Kind { Fill, Blit, Text, Flip } kind = Fill;
    explicit Op(Kind k) : kind(k) {}
    std::string name; // picture, or font for a text
    SDL_Surface* surface = nullptr;
    TTF_Font* font = nullptr;
    SDL_Rect rect = {0, 0, 0, 0};
    bool whole = false;
    Uint32 pixel = 0;
    SDL_Color colour = {0, 0, 0, 0};
    std::string text;
    bool jitter = false; // the tracer's height is drawn from rand() in the game
};

struct Frame {
    int number = 0;
    std::vector<Op> ops;
};

// One frame's state, as scene.txt gives it.
struct State {
    // For example, the line "player x 148" is stored as values["player.x"] = "148".
    std::map<std::string, std::string> values; // "line.key" -> value
    std::vector<std::map<std::string, std::string>> enemies, grenades, smoke, blood, pickups;
    std::vector<int> notices;
    bool play = false, title = false, overlay = false;
    std::string overlayTitle, overlayLine1, overlayLine2;

    // A key the scene lacks stops the program with status 2. i truncates toward zero, e.g. 2.9
    // gives 2. u looks its key up with at(), so a missing key there throws std::out_of_range
    // instead.
    double d(const std::string& key) const
    {
        auto it = values.find(key);
        if (it == values.end()) {
            std::fprintf(stderr, "bench-floor: the scene lacks '%s'\n", key.c_str());
            std::exit(2);
        }
        return std::strtod(it->second.c_str(), nullptr);
    }
    int i(const std::string& key) const { return (int)d(key); }
    Uint32 u(const std::string& key) const { return (Uint32)std::strtoul(values.at(key).c_str(), nullptr, 10); }
};

// Item fields are looked up with at(), so a field missing from an enemy, grenade or similar line
// throws std::out_of_range.
double num(const std::map<std::string, std::string>& m, const char* key)
{
    return std::strtod(m.at(key).c_str(), nullptr);
}

// strings, the grids and levelSet are filled by readScene before loadPictures or any frame is
// built.
std::map<int, std::string> strings;
std::vector<int> farRow, nearRow, mapGrid, frontGrid; // map/front: column * 8 + row
int levelSet = 0;

// An unknown id gives "", which Builder::text then drops.
const char* text(int id)
{
    auto it = strings.find(id);
    return it == strings.end() ? "" : it->second.c_str();
}

// An empty string measures 0 without calling SDL_ttf.
int width(TTF_Font* font, const char* s)
{
    int w = 0, h = 0;
    if (*s)
        TTF_SizeText(font, s, &w, &h);
    return w;
}

// Nothing is drawn while building. Every position, colour and measurement is fixed into the
// Frame's op list here, so draw does only the SDL calls.
class Builder {
public:
    explicit Builder(Frame& f) : frame(f) {}

    void fill(int x, int y, int w, int h, int r, int g, int b)
    {
        // Sizes of zero or less give no op, so for example health 0 leaves no health fill.
        if (w <= 0 || h <= 0)
            return;
        Op op(Op::Fill);
        op.rect = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
        op.pixel = SDL_MapRGB(screen->format, (Uint8)r, (Uint8)g, (Uint8)b);
        frame.ops.push_back(op);
    }
    void fillAll(Uint32 pixel)
    {
        Op op(Op::Fill);
        op.whole = true;
        op.pixel = pixel;
        frame.ops.push_back(op);
    }
    // A name with no picture, or with a null one, gives no op. That is how absent level pictures
    // vanish from the output.
    void blit(const std::string& name, int x, int y, bool jitter = false)
    {
        auto it = pictures.find(name);
        if (it == pictures.end() || !it->second)
            return;
        Op op(Op::Blit);
        op.name = name;
        op.surface = it->second;
        // Width and height stay 0; SDL blits the whole source surface regardless of them.
        op.rect = {(Sint16)x, (Sint16)y, 0, 0};
        op.jitter = jitter;
        frame.ops.push_back(op);
    }
    void text(bool notice, const char* s, int x, int y, int r, int g, int b)
    {
        // Empty strings give no op, so the missing ids that text() turns into "" draw nothing.
        if (!*s)
            return;
        Op op(Op::Text);
        op.name = notice ? "notice" : "ui";
        op.font = notice ? noticeFont : uiFont;
        op.text = s;
        op.rect = {(Sint16)x, (Sint16)y, 0, 0};
        op.colour = {(Uint8)r, (Uint8)g, (Uint8)b, 0};
        frame.ops.push_back(op);
    }
    void flip() { frame.ops.push_back(Op(Op::Flip)); }

    void roundedBox(int x, int y, int w, int h, int r, int g, int b)
    {
        // Boxes 5 pixels or less in either direction are skipped entirely.
        if (w <= 5 || h <= 5)
            return;
        // The body is inset by 1. The top and bottom rows and the left and right columns are inset
        // by 2, so each corner loses an L of three pixels. For a 10 by 8 box at 0, 0, pixels
        // (0,0), (1,0) and (0,1) stay empty.
        fill(x + 1, y + 1, w - 2, h - 2, r, g, b);
        fill(x + 2, y, w - 4, 1, r, g, b);
        fill(x + 2, y + h - 1, w - 4, 1, r, g, b);
        fill(x, y + 2, 1, h - 4, r, g, b);
        fill(x + w - 1, y + 2, 1, h - 4, r, g, b);
    }
    void panel(int x, int y, int w, int h, int ir, int ig, int ib, int orr, int og, int ob)
    {
        // The outer colour box goes first, and the inner box is inset by 1 over it, leaving a
        // one-pixel rounded border. Note that the inner colour comes first in the arguments.
        roundedBox(x, y, w, h, orr, og, ob);
        roundedBox(x + 1, y + 1, w - 2, h - 2, ir, ig, ib);
    }

private:
    Frame& frame;
};

std::string cell(const char* base, int a)
{
    return indexed(base, a);
}

std::string cell(const char* base, int a, int b)
{
    return indexed(indexed(base, a), b);
}

// ---- The play picture ------------------------------------------------------------------

struct Camera {
    // playerX keeps the fraction for particles, while px is the truncated value the tile offsets
    // and near objects use.
    double playerX;
    int px;
};

int screenXNear(const Camera& c, double x, int offset)
{
    // The world is 1280 wide and the player stands at screen x 148. With playerX 100 and an object
    // at 1250, sx is 1298, and the wrap takes 1280 off, giving 18: 130 pixels left of the player
    // across the seam.
    int sx = (int)x - c.px + offset;
    if (c.playerX < 320.0 && x > 960.0)
        sx -= 1280;
    else if (c.playerX > 960.0 && x < 320.0)
        sx += 1280;
    return sx;
}

int screenXParticle(const Camera& c, double x)
{
    // Particles subtract before truncating and use 156 and the thresholds 200 and 1080, so their
    // wrap differs from screenXNear's.
    int sx = (int)(x - c.playerX) + 156;
    if (c.playerX < 200.0 && x > 1080.0)
        sx -= 1280;
    else if (c.playerX > 1080.0 && x < 200.0)
        sx += 1280;
    return sx;
}

// This wraps once into 0 to 1279. For example, sx 10 facing left with offset -31 gives -21, which
// becomes 1259.
int wrapWeaponX(int x)
{
    if (x < 0)
        return x + 1280;
    if (x > 1279)
        return x - 1280;
    return x;
}

void tileRows(Builder& b, const std::vector<int>& grid, int columns, const char* tiles, int offset)
{
    // offset must lie within 0 to columns * 32 - 1 for the grid index to stay in range. Offset 70
    // starts at column 2 with x -6.
    int startColumn = offset / 32, startX = startColumn * 32 - offset;
    for (int r = 0; r < 8; r++) {
        int column = startColumn, x = startX;
        // Eleven columns of 32 cover the 320-pixel width plus the part column the scroll exposes.
        // Grid value 0 is empty, and value v draws tile v - 1.
        for (int i = 0; i < 11; i++) {
            int v = grid[column * 8 + r];
            if (v > 0)
                b.blit(cell(tiles, v - 1), x, 32 * r);
            column = column + 1 == columns ? 0 : column + 1;
            x += 32;
        }
    }
}

void drawEnemy(Builder& b, const Camera& c, const std::map<std::string, std::string>& e)
{
    int kind = (int)num(e, "kind"), state = (int)num(e, "state"), facing = (int)num(e, "facing");
    int weapon = (int)num(e, "weapon");
    double animFrame = num(e, "animFrame"), stateTimer = num(e, "stateTimer");
    double x = num(e, "x"), y = num(e, "y");
    // State 0 draws nothing.
    if (state == 0)
        return;
    if (kind == 6 && state == 5)
        animFrame = 1.0;
    // States 2 and 6 use rows 2 and 3, states 3 and 5 use rows 4 and 5, state 4 uses rows 6 and 7,
    // and any other state uses rows 0 and 1. Facing 0 takes the odd row of the pair.
    int pair = state == 2 || state == 6 ? 2 : state == 3 || state == 5 ? 4 : state == 4 ? 6 : 0;
    int row = pair + (facing == 0 ? 1 : 0);
    int sx = kind == 6 ? screenXNear(c, x, 136) : screenXNear(c, x, 148);
    int sy = kind == 6 ? (int)y - 63 : (int)y - 31;
    b.blit(cell(cell("enemyFrames", kind - 1).c_str(), row, (int)animFrame), sx, sy);
    // A weapon is drawn only in state 5, after the body, so it lies over it.
    if (state != 5)
        return;
    bool right = facing == 1;
    int side = right ? 1 : 0;
    switch (weapon) {
    case 1: {
        // Only kind 1 with stateTimer between 1 and 3 shows gun01, frame stateTimer - 1.
        int f = (int)stateTimer - 1;
        if (kind == 1 && f >= 0 && f < 3)
            b.blit(cell("gun01Frames", side, f), wrapWeaponX(right ? sx + 23 : sx - 23), sy);
        break;
    }
    case 2:
        b.blit("gun02Picture", wrapWeaponX(right ? sx + 26 : sx - 31), sy + 18, true);
        break;
    case 3:
        b.blit(cell("gun03Frames", side), wrapWeaponX(right ? sx + 20 : sx - 15), sy + 14);
        break;
    case 4:
        // The frame steps every 5 timer units through 3 frames, e.g. stateTimer 12 gives frame 2.
        b.blit(cell("gun04Frames", side, ((int)stateTimer / 5) % 3),
               wrapWeaponX(right ? sx + 24 : sx - 64), (int)y - 28);
        break;
    default:
        break;
    }
}

void drawPlayer(Builder& b, const State& s)
{
    int state = s.i("player.state");
    if (state == 0)
        return;
    int facing = s.i("player.facing");
    // The player is always at screen x 148. The power picture is blitted before the body so it
    // sits beneath it.
    int x = 148, y = (int)s.d("player.y") - 31;
    if (s.i("player.powerActive") == 1)
        b.blit("powerPicture", x, y);
    // Unlike enemies, player state 5 shares rows 2 and 3 with state 2.
    int base = state == 2 || state == 5 ? 2 : state == 3 ? 4 : state == 4 ? 6 : 0;
    b.blit(cell("playerFrames", base + (facing == 0 ? 1 : 0), (int)s.d("player.animPhase")), x, y);
    if (state != 5)
        return;
    bool right = facing == 1;
    int side = right ? 1 : 0, timer = (int)s.d("player.actionTimer");
    switch (s.i("player.weapon")) {
    case 1:
        // The player's weapon x is not wrapped, unlike an enemy's.
        b.blit(cell("gun00Frames", side, timer), right ? x + 24 : x - 24, y);
        break;
    case 2:
        b.blit("gun02Picture", right ? x + 32 : x - 32, y + 16, true);
        break;
    case 3:
        b.blit(cell("gun03Frames", side), right ? x + 22 : x - 16, y + 12);
        break;
    case 4:
        b.blit(cell("gun04Frames", side, timer % 3), right ? x + 24 : x - 64, y + 4);
        break;
    default:
        break;
    }
}

void drawVolumeBar(Builder& b, const State& s, Uint32 ticks)
{
    // The unsigned difference shows the bar for 1000 ms after a change. changedAt 5000 with ticks
    // 5600 gives 600, so the bar is drawn.
    if (ticks - (Uint32)s.i("volumeBar.changedAt") >= 1000)
        return;
    int volume = s.i("volumeBar.volume");
    // The bar is volume - 5 wide, so a volume of 5 or less draws only the brackets, because fill
    // drops widths of zero or less.
    b.fill(40, 200, volume - 5, 10, 0, 255, 0);
    b.fill(36, 196, 3, 18, 0, 255, 0);
    b.fill(36, 196, 8, 3, 0, 255, 0);
    b.fill(36, 211, 8, 3, 0, 255, 0);
    b.fill(281, 196, 3, 18, 0, 255, 0);
    b.fill(276, 196, 8, 3, 0, 255, 0);
    b.fill(276, 211, 8, 3, 0, 255, 0);
}

void drawHud(Builder& b, const State& s)
{
    const char* life = text(29);
    int w = width(uiFont, life);
    // Each label is drawn twice: a grey copy one pixel right and down first, then the green one
    // over it as a shadow.
    b.text(false, life, 4, 4, 192, 192, 192);
    b.text(false, life, 3, 3, 0, 128, 0);
    // The health frame starts 6 pixels after the label's measured width, which is why the width is
    // taken at build time.
    b.fill(w + 6, 3, 102, 1, 0, 0, 0);
    b.fill(w + 6, 13, 102, 1, 0, 0, 0);
    b.fill(w + 6, 16, 102, 1, 0, 0, 0);
    b.fill(w + 6, 3, 1, 13, 0, 0, 0);
    b.fill(w + 107, 3, 1, 13, 0, 0, 0);
    int health = s.i("player.health");
    // Health of 26 or more is green, and 25 or less is red.
    if (health > 25)
        b.fill(w + 7, 4, health, 9, 0, 192, 0);
    else
        b.fill(w + 7, 4, health, 9, 192, 0, 0);
    b.fill(w + 7, 14, s.i("player.powerMeter"), 2, 255, 255, 0);
    // The ammo bar shows for every weapon but 1. Its fill is ammo * 50 / ammoFull in integers,
    // e.g. 30 of 60 gives 25.
    if (s.i("player.weapon") != 1) {
        const char* ammo = text(33);
        int w2 = width(uiFont, ammo);
        b.text(false, ammo, w + 112, 4, 192, 192, 192);
        b.text(false, ammo, w + 111, 3, 0, 128, 0);
        b.fill(w + w2 + 114, 3, 52, 1, 0, 0, 0);
        b.fill(w + w2 + 114, 13, 52, 1, 0, 0, 0);
        b.fill(w + w2 + 114, 3, 1, 10, 0, 0, 0);
        b.fill(w + w2 + 165, 3, 1, 10, 0, 0, 0);
        b.fill(w + w2 + 115, 4, s.i("player.ammo") * 50 / s.i("player.ammoFull"), 9, 128, 0, 0);
    }
    int pending = s.i("player.pending");
    // Pending weapon 2 to 5 shows gunIcons 0 to 3 next to the Y button.
    if (pending > 1) {
        b.blit(cell("gunIcons", pending - 2), 264, 17);
        b.blit("buttonYPicture", 296, 17);
    }
    if (s.i("captive.spawned") == 1 && s.i("captive.distance") > 160) {
        if (s.i("captive.direction") == 1)
            b.blit(cell("signalFrames", 1), 296, 104);
        else
            b.blit(cell("signalFrames", 0), 0, 104);
    }
    if (!s.notices.empty()) {
        const char* notice = text(s.notices.front());
        // The first notice is centred: text 100 pixels wide gives x 110. Its black copy one pixel
        // right and down goes first.
        int x = (320 - width(uiFont, notice)) / 2;
        b.text(false, notice, x + 1, 49, 0, 0, 0);
        b.text(false, notice, x, 48, 255, 0, 0);
    }
}

void drawPlay(Builder& b, const State& s)
{
    // The order below is back to front: sky fills, moon, clouds, far tiles, near tiles, map tiles,
    // enemies, player, grenades, smoke, blood, pickups, front tiles, HUD and volume bar.
    Camera c{s.d("player.x"), (int)s.d("player.x")};
    Uint32 ticks = s.u("play.ticks");
    int px = c.px;

    b.fill(0, 0, 320, 64, 192, 255, 255);
    b.fill(0, 96, 320, 144, 64, 64, 255);
    b.blit("moonPicture", (int)s.d("moon.x"), 0);
    b.blit("cloudsPicture", 0, 0);
    for (int col = 0; col < 10; col++)
        if (farRow[col] > 0)
            b.blit(cell("farTiles", farRow[col] - 1), 32 * col, 32);
    // The near row scrolls at a quarter of the player's speed over a 320-pixel loop. Adding 160
    // equals subtracting 160 and adding 320 when the result would be negative.
    int q = px / 4, o = q - 160 < 0 ? q + 160 : q - 160;
    int column = o / 32, x = column * 32 - o;
    for (int i = 0; i < 11; i++) {
        if (nearRow[column] > 0)
            b.blit(cell("nearTiles", nearRow[column] - 1), x, 64);
        column = column == 9 ? 0 : column + 1;
        x += 32;
    }
    // The map scrolls with the player over 40 columns of 32, which is 1280. Adding 1120 is -160 +
    // 1280.
    tileRows(b, mapGrid, 40, "mapTiles", px - 160 < 0 ? px + 1120 : px - 160);

    for (const auto& e : s.enemies)
        drawEnemy(b, c, e);
    drawPlayer(b, s);
    for (const auto& g : s.grenades)
        b.blit("grenadePicture", screenXNear(c, num(g, "x"), 148), (int)num(g, "y") - 23);
    for (const auto& p : s.smoke)
        if (num(p, "frame") < 3.0 && (int)num(p, "frame") >= 0)
            b.blit(cell("smokeFrames", (int)num(p, "frame")), screenXParticle(c, num(p, "x")),
                   (int)num(p, "y") - 4);
    for (const auto& p : s.blood)
        if (num(p, "frame") < 3.0 && (int)num(p, "frame") >= 0)
            b.blit(cell("bloodFrames", (int)num(p, "frame")), screenXParticle(c, num(p, "x")),
                   (int)num(p, "y") - 4);
    for (const auto& p : s.pickups) {
        int type = (int)num(p, "weaponType");
        Uint32 age = ticks - (Uint32)num(p, "spawnTicks");
        // After 3 seconds a pickup blinks: it is hidden whenever age % 1000 is 200 or less. Age
        // 4150 is hidden and age 4500 is shown.
        if (type >= 2 && type <= 5 && (age <= 2999 || age % 1000 > 200))
            b.blit(cell("gunIcons", type - 2), screenXNear(c, num(p, "x"), 148),
                   (int)num(p, "y") - 9);
    }
    // The front layer scrolls at twice the player's speed over 80 columns, which is 2560. Adding
    // 2400 is -160 + 2560.
    tileRows(b, frontGrid, 80, "frontTiles", 2 * px - 160 < 0 ? 2 * px + 2400 : 2 * px - 160);
    drawHud(b, s);
    drawVolumeBar(b, s, ticks);
}

// ---- The title picture -----------------------------------------------------------------

void statsValue(const State& s, int row, char* out)
{
    // Rows 0 to 10 are integers and rows 11 to 15 are percentages.
    static const char* const fields[16] = {
        "gamesWon", "fullHealthWins", "captiveFullHealthWins", "gamesLost", "noJumpWins",
        "firstWeaponOnlyWins", "killsWeapon1", "killsWeapon2", "killsWeapon3", "killsWeapon4",
        "killsWeapon5", "accuracyWeapon1", "accuracyWeapon2", "accuracyWeapon3",
        "accuracyWeapon4", "accuracyWeapon5"};
    std::string key = std::string("lifetime.") + fields[row];
    // The output buffer holds 10 bytes; "100.00 %" needs 9 with its terminator, so it fits.
    if (row >= 11)
        std::snprintf(out, 10, "%2.2f %%", s.d(key));
    else
        std::snprintf(out, 10, "%i", s.i(key));
}

void drawTitle(Builder& b, const State& s)
{
    Uint32 ticks = s.u("title.ticks");
    b.fill(0, 0, 320, 240, 64, 0, 0);
    b.blit("titlePicture", 26, 16);
    // The game's credit line, a literal of its own.
    b.text(false, "by Orlenk", 185, 48, 220, 180, 0);

    int top = s.i("titleState.statsTop");
    b.panel(32, 49, 100, 20, 96, 64, 0, 128, 128, 128);
    b.panel(32, 64, 256, 140, 96, 64, 0, 128, 128, 128);
    // Eleven rows from statsTop are shown, with labels from string id row + 4. statsTop above 5
    // would run past the 16 fields.
    for (int i = 0; i < 11; i++) {
        int row = top + i, y = 69 + 12 * i;
        const char* label = text(row + 4);
        b.text(false, label, 37, y, 255, 192, 128);
        char value[10];
        statsValue(s, row, value);
        b.text(false, value, width(uiFont, label) + 47, y, 255, 210, 170);
    }
    // The up arrow shows past the first row. The down arrow shows while top is 4 or less.
    if (top > 0)
        b.blit("arrowUpPicture", 152, 56);
    if (top <= 4)
        b.blit("arrowDownPicture", 152, 196);
    b.text(false, text(3), 35, 51, 192, 164, 164);

    Uint32 elapsed = ticks - (Uint32)s.i("titleState.promptBlinkStart");
    // The prompt is hidden while elapsed is from 750 to 1000 ms inclusive.
    if (elapsed < 750 || elapsed > 1000) {
        b.text(false, text(2), 170, 206, 255, 255, 255);
        b.blit("buttonBPicture", 170 + width(uiFont, text(2)), 204);
    }
    b.text(false, text(s.i("titleState.tickerFirstId")), s.i("titleState.tickerFirstX"), 225,
           255, 255, 0);
    b.text(false, text(s.i("titleState.tickerSecondId")), s.i("titleState.tickerSecondX"), 225,
           255, 255, 0);
    // No frame is built for the summary; a scene showing it stops the program with status 2.
    if (s.i("titleState.summaryVisible")) {
        std::fprintf(stderr, "bench-floor: the game summary is not one of the scenes\n");
        std::exit(2);
    }
    if (s.i("titleState.quitConfirmVisible")) {
        const char* question = text(43);
        int w = width(uiFont, question);
        // The quit question's panel is centred and 20 pixels wider than its measured text.
        b.panel((320 - w) / 2 - 10, 100, w + 20, 30, 0, 0, 255, 255, 255, 255);
        b.text(false, question, (320 - w) / 2, 110, 255, 255, 255);
    }
    drawVolumeBar(b, s, ticks);
}

// ---- The unlock notice -----------------------------------------------------------------

void drawOverlay(Builder& b, const State& s)
{
    // The flag is set only by an "overlay" line, which bench_trace writes only while a notice is
    // queued.
    if (!s.overlay)
        return;
    Uint32 t = s.u("overlay.t"), slideInEnd = s.u("overlay.slideInEnd");
    Uint32 openEnd = s.u("overlay.openEnd"), titleEnd = s.u("overlay.titleEnd");
    Uint32 textEnd = s.u("overlay.textEnd"), closeEnd = s.u("overlay.closeEnd");
    const int r = 101, g = 143, bl = 101;
    auto box = [&](int y) {
        b.fill(46, y, 248, 24, r, g, bl);
        b.blit("badgePicture", 24, y);
        b.blit("endCapPicture", 294, y);
    };
    if (t < slideInEnd) {
        // The badge rises 30 pixels from the bottom edge. With slideInEnd 300 and t 150, y is 240
        // - 15 = 225.
        b.blit("badgePicture", 148, (int)(240 - t * 30 / slideInEnd));
    } else if (t < openEnd) {
        // x moves from 148 down to 24 over the opening, while the fill and end cap open out to
        // either side of it.
        int x = 148 - (int)((t - slideInEnd) * 124 / (openEnd - slideInEnd));
        b.fill(x + 22, 210, 316 - 2 * x, 24, r, g, bl);
        b.blit("badgePicture", x, 210);
        b.blit("endCapPicture", 318 - x, 210);
    } else if (t < titleEnd) {
        box(210);
        b.text(true, s.overlayTitle.c_str(), 50, 208, 255, 255, 0);
    } else if (t < textEnd) {
        box(210);
        b.text(true, s.overlayLine1.c_str(), 50, 208, 255, 255, 0);
        b.text(true, s.overlayLine2.c_str(), 50, 218, 255, 255, 0);
    } else if (t < closeEnd) {
        // When closing, the box and its text sink 30 pixels between textEnd and closeEnd.
        int y = 210 + (int)((t - textEnd) * 30 / (closeEnd - textEnd));
        box(y);
        // While closing, both text lines show if there is a first line; otherwise the title alone
        // shows.
        if (!s.overlayLine1.empty()) {
            b.text(true, s.overlayLine1.c_str(), 50, y, 255, 255, 0);
            b.text(true, s.overlayLine2.c_str(), 50, y + 10, 255, 255, 0);
        } else {
            b.text(true, s.overlayTitle.c_str(), 50, y, 255, 255, 0);
        }
    }
}

// ---- Reading the scene -----------------------------------------------------------------

std::map<std::string, std::string> pairs(std::istringstream& in)
{
    std::map<std::string, std::string> m;
    std::string key, value;
    // Words are read two at a time as key and value. A trailing odd word is dropped, and a
    // repeated key keeps its last value.
    while (in >> key >> value)
        m[key] = value;
    return m;
}

std::vector<int> ints(std::istringstream& in)
{
    std::vector<int> v;
    int n;
    // Reading stops at the first word that is not an integer.
    while (in >> n)
        v.push_back(n);
    return v;
}

Frame buildFrame(int number, const State& s)
{
    Frame f;
    f.number = number;
    Builder b(f);
    // Every frame starts with a clear to pixel 0 and ends with a flip. A play frame wins over a
    // title one, and the overlay goes over either.
    b.fillAll(0);
    if (s.play)
        drawPlay(b, s);
    else if (s.title)
        drawTitle(b, s);
    drawOverlay(b, s);
    b.flip();
    return f;
}

std::vector<State> readScene(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "bench-floor: cannot read '%s'\n", path);
        std::exit(2);
    }
    std::vector<State> states;
    State* s = nullptr;
    std::string line;
    while (std::getline(file, line)) {
        // Only the part before the first '|' is split into words. The text after it is kept
        // verbatim for string and overlay lines.
        size_t bar = line.find('|');
        std::string head = line.substr(0, bar);
        std::string rest = bar == std::string::npos ? "" : line.substr(bar + 1);
        std::istringstream in(head);
        std::string key;
        in >> key;
        // The string, levelset and grid lines are global and accepted anywhere in the file, even
        // before the first frame.
        if (key == "string") {
            int id;
            in >> id;
            strings[id] = rest;
        } else if (key == "levelset") {
            in >> levelSet;
        } else if (key == "far") {
            farRow = ints(in);
        } else if (key == "near") {
            nearRow = ints(in);
        } else if (key == "map") {
            mapGrid = ints(in);
        } else if (key == "front") {
            frontGrid = ints(in);
        } else if (key == "frame") {
            states.emplace_back();
            s = &states.back();
        } else if (!s) {
            continue;
        } else if (key == "enemy") {
            s->enemies.push_back(pairs(in));
        } else if (key == "grenade") {
            s->grenades.push_back(pairs(in));
        } else if (key == "smoke") {
            s->smoke.push_back(pairs(in));
        } else if (key == "blood") {
            s->blood.push_back(pairs(in));
        } else if (key == "pickup") {
            s->pickups.push_back(pairs(in));
        } else if (key == "notice") {
            int id;
            in >> id;
            s->notices.push_back(id);
        } else if (key == "overlayTitle") {
            s->overlayTitle = rest;
        } else if (key == "overlayLine1") {
            s->overlayLine1 = rest;
        } else if (key == "overlayLine2") {
            s->overlayLine2 = rest;
        } else {
            // Any other line adds its pairs under its key word. For example, "title ticks 1234"
            // also marks the state as a title frame and stores title.ticks.
            s->play |= key == "play";
            s->title |= key == "title";
            s->overlay |= key == "overlay";
            for (auto& kv : pairs(in))
                s->values[key + "." + kv.first] = kv.second;
        }
    }
    return states;
}

// ---- Drawing and printing --------------------------------------------------------------

void draw(const Frame& f)
{
    for (const Op& op : f.ops) {
        switch (op.kind) {
        case Op::Fill: {
            // SDL writes the clipped rectangle back into the one it is given, so each op's
            // rectangle is copied to keep the frames the same across repeated draws.
            SDL_Rect r = op.rect;
            SDL_FillRect(screen, op.whole ? nullptr : &r, op.pixel);
            break;
        }
        case Op::Blit: {
            SDL_Rect r = op.rect;
            // The jitter adds one pixel down when drawing, while print only labels the op.
            if (op.jitter)
                r.y += 1;
            SDL_BlitSurface(op.surface, nullptr, screen, &r);
            break;
        }
        case Op::Text: {
            // The text is rendered afresh on every draw and freed right after its blit, so each
            // drawn text costs a render and a blit.
            SDL_Surface* rendered = TTF_RenderText_Blended(op.font, op.text.c_str(), op.colour);
            if (rendered) {
                SDL_Rect r = op.rect;
                SDL_BlitSurface(rendered, nullptr, screen, &r);
                SDL_FreeSurface(rendered);
            }
            break;
        }
        case Op::Flip:
            SDL_Flip(screen);
            break;
        }
    }
}

void print(const Frame& f)
{
    std::printf("frame %d\n", f.number);
    for (const Op& op : f.ops) {
        switch (op.kind) {
        case Op::Fill:
            if (op.whole)
                std::printf("fill all %u\n", op.pixel);
            else
                std::printf("fill %d %d %d %d %u\n", op.rect.x, op.rect.y, op.rect.w, op.rect.h,
                            op.pixel);
            break;
        case Op::Blit:
            // Blit lines carry no "from" part, because every blit here takes the whole picture.
            std::printf("blit %s %d %d%s\n", op.name.c_str(), op.rect.x, op.rect.y,
                        op.jitter ? " jitter" : "");
            break;
        case Op::Text:
            std::printf("text %s %d %d %d %d %d|%s\n", op.name.c_str(), op.colour.r, op.colour.g,
                        op.colour.b, op.rect.x, op.rect.y, op.text.c_str());
            break;
        case Op::Flip:
            std::printf("flip\n");
            break;
        }
    }
}

// Resident memory by kind of mapping, as bench-scenes --memory sums it.
void printMemory()
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    long libraries = 0, heap = 0, other = 0, kb;
    char line[512], path[400];
    std::string current;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from, to;
        path[0] = 0;
        // A mapping line sets the current mapping, with "[anonymous]" when it has no path. Each
        // Rss line that follows is added to that mapping's group. %399s stops a path at its first
        // space.
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %399s", &from, &to, path) >= 2)
            current = *path ? path : "[anonymous]";
        else if (std::sscanf(line, "Rss: %ld kB", &kb) == 1)
            (current.find(".so") != std::string::npos                    ? libraries
             : current == "[heap]" || current == "[anonymous]" ? heap
                                                                         : other) += kb;
    }
    std::fclose(smaps);
    std::fprintf(stderr,
                 "bench-floor: resident now %ld KB: shared libraries %ld KB, heap and anonymous "
                 "%ld KB, the rest (program, stacks) %ld KB\n",
                 libraries + heap + other, libraries, heap, other);
}

double wallSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The monotonic clock is not moved by changes to the wall time, so the measured span stays
    // true.
    return t.tv_sec + t.tv_nsec / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !std::strcmp(argv[1], "--help")) {
        std::fputs("usage: bench-floor SCENE.txt [--print | --fps N | --memory]\n", argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // Only argv[2] is checked for an option, and --fps needs its count in argv[3]. Anything else
    // falls back to the plain counted run.
    bool printOnly = argc > 2 && !std::strcmp(argv[2], "--print");
    bool memory = argc > 2 && !std::strcmp(argv[2], "--memory");
    long fpsFrames = argc > 3 && !std::strcmp(argv[2], "--fps") ? std::atol(argv[3]) : 0;
    // The scene is read before anything else, because loadPictures needs levelSet and the
    // measurements need the strings.
    std::vector<State> states = readScene(argv[1]);

    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !(screen = SDL_SetVideoMode(320, 240, 16, 0))) {
        std::fprintf(stderr, "bench-floor: no 320x240 16-bit screen: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Init();
    uiFont = TTF_OpenFont("media/pixantiqua.ttf", 12);
    // The final 8 is the point size of the embedded notice font; the RWops is closed by SDL_ttf
    // when the font is.
    noticeFont = TTF_OpenFontRW(SDL_RWFromConstMem(expNoticeFont, (int)expNoticeFontSize), 1, 8);
    if (!uiFont || !noticeFont) {
        std::fprintf(stderr, "bench-floor: cannot open the fonts (run it where media/ is)\n");
        return 1;
    }
    loadPictures(levelSet);

    std::vector<Frame> frames;
    // All frames are built before any is drawn, so building costs nothing in the counted run. They
    // are numbered from 1, like the trace's frames.
    for (size_t i = 0; i < states.size(); i++)
        frames.push_back(buildFrame((int)i + 1, states[i]));

    if (printOnly) {
        for (const Frame& f : frames)
            print(f);
        return 0;
    }
    if (fpsFrames > 0) {
        double start = wallSeconds();
        // The frames are drawn in turn and wrap round, e.g. 5 frames and N 12 draw frames 1 to 5,
        // 1 to 5, 1 and 2.
        for (long i = 0; i < fpsFrames; i++)
            draw(frames[i % frames.size()]);
        double wall = wallSeconds() - start;
        std::printf("fps frames %ld wall %.3f s %.0f frames/s\n", fpsFrames, wall, fpsFrames / wall);
        return 0;
    }

    // The game's own caches (SDL's blit mappings, SDL_ttf's glyphs) are warm by the frames
    // counted, so the floor's are warmed too, with the same frames drawn once uncounted.
    for (const Frame& f : frames)
        draw(f);
    // Only the second pass is counted. Outside valgrind these macros do nothing, so the run simply
    // draws each frame twice.
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (const Frame& f : frames) {
        draw(f);
        // Each frame's counts are dumped on their own, labelled "frame".
        CALLGRIND_DUMP_STATS_AT("frame");
    }
    CALLGRIND_STOP_INSTRUMENTATION;

    size_t ops = 0;
    for (const Frame& f : frames)
        ops += f.ops.size();
    rusage usage;
    // On Linux ru_maxrss is given in kilobytes.
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "bench-floor: %zu frames, %zu operations, peak resident %ld KB\n",
                 frames.size(), ops, usage.ru_maxrss);
    if (memory)
        printMemory();
    return 0;
}
