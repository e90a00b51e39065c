// The linker hands every call the game makes to these SDL, SDL_ttf and game functions to
// the __wrap_ versions below (see CMakeLists.txt), which note it and pass it on.

#include "tools/bench/bench_trace.h"

#include "achievements/exp.h"
#include "assets/assets.h"
#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "localisation/language.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

extern "C" {
// Each __real_ name is the unwrapped function the linker keeps for the matching __wrap_ below. The
// last three are the C++ functions drawScene(), drawStatsBox() and expDrawNotices(Uint32). They
// are declared by their mangled names because extern "C" turns off mangling for these
// declarations.
int __real_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect);
int __real_SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color);
int __real_SDL_Flip(SDL_Surface* surface);
SDL_Surface* __real_TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg);
SDL_RWops* __real_SDL_RWFromFile(const char* file, const char* mode);
void __real__Z9drawScenev();
void __real__Z12drawStatsBoxv();
void __real__Z14expDrawNoticesj(Uint32 ticks);
}

namespace {

// Both files are opened by traceBegin and closed by traceEnd. The wrappers write to them only
// while tracing is true, and traceBegin sets that only after both opened.
FILE* draws = nullptr;
FILE* scene = nullptr;
// traceBegin sets this last, after the strings and level are written. traceEnd clears it before
// closing the files. Every wrapper checks it, so calls made outside a trace pass through
// unrecorded.
bool tracing = false;
// This is set by the SDL_RWFromFile wrapper whether or not tracing is on. It is written once, by
// writeLevel inside traceBegin, so it is the set of the last moon file opened before the trace
// began.
int levelSet = 0;

// Lookup is by surface address, so only the surfaces sitting in the named slots when namePictures
// runs get a name. Any other surface falls through to pictureName's size rules.
std::map<const SDL_Surface*, std::string> pictureNames;

// A rendered text remembers the font label, string and colour, so that the later blit of its
// surface can be printed as one text line.
struct RenderedText {
    std::string font, text;
    SDL_Color colour;
};
// An entry lives from the TTF_RenderText_Blended call that made the surface until its first blit
// onto the screen, which prints and erases it.
std::map<const SDL_Surface*, RenderedText> renderedTexts;

// A null slot, such as a picture not loaded, gets no entry and so prints as "null" through
// pictureName.
void name(const SDL_Surface* s, const std::string& n)
{
    if (s)
        pictureNames[s] = n;
}

// indexed("gun00Frames", 1, 2) gives "gun00Frames[1][2]". These are the same names floor.cpp's
// sheet and cell build, so blit lines from both programs can be compared as text.
std::string indexed(const char* base, int a)
{
    return std::string(base) + "[" + std::to_string(a) + "]";
}

std::string indexed(const char* base, int a, int b)
{
    return indexed(base, a) + "[" + std::to_string(b) + "]";
}

// The map is cleared first so that names from an earlier trace cannot survive. Each loop bound
// matches the sheet shape floor.cpp's loadPictures cuts, e.g. enemyFrames[k][r][c] for 7 kinds, 8
// rows and 4 columns.
void namePictures()
{
    pictureNames.clear();
    name(logoPicture, "logoPicture");
    name(titlePicture, "titlePicture");
    name(buttonBPicture, "buttonBPicture");
    name(buttonYPicture, "buttonYPicture");
    name(arrowUpPicture, "arrowUpPicture");
    name(arrowDownPicture, "arrowDownPicture");
    name(powerPicture, "powerPicture");
    name(grenadePicture, "grenadePicture");
    name(gun02Picture, "gun02Picture");
    for (int i = 0; i < 2; i++) {
        name(signalFrames[i], indexed("signalFrames", i));
        name(gun03Frames[i], indexed("gun03Frames", i));
        for (int j = 0; j < 3; j++) {
            name(gun00Frames[i][j], indexed("gun00Frames", i, j));
            name(gun01Frames[i][j], indexed("gun01Frames", i, j));
            name(gun04Frames[i][j], indexed("gun04Frames", i, j));
        }
    }
    for (int i = 0; i < 3; i++) {
        name(bloodFrames[i], indexed("bloodFrames", i));
        name(smokeFrames[i], indexed("smokeFrames", i));
    }
    for (int i = 0; i < 4; i++) {
        name(gunIcons[i], indexed("gunIcons", i));
        name(farTiles[i], indexed("farTiles", i));
        name(nearTiles[i], indexed("nearTiles", i));
    }
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 4; c++) {
            name(playerFrames[r][c], indexed("playerFrames", r, c));
            for (int k = 0; k < 7; k++)
                name(enemyFrames[k][r][c], indexed(indexed("enemyFrames", k).c_str(), r, c));
        }
    for (int i = 0; i < 10; i++)
        name(mapTiles[i], indexed("mapTiles", i));
    for (int i = 0; i < 6; i++)
        name(frontTiles[i], indexed("frontTiles", i));
    name(cloudsPicture, "cloudsPicture");
    name(moonPicture, "moonPicture");
}

// The overlay keeps its two pictures to itself; they are known by their sizes.
std::string pictureName(const SDL_Surface* s)
{
    // The named slots are tried first. The size rules apply only to surfaces that are not in any
    // slot.
    auto it = pictureNames.find(s);
    if (it != pictureNames.end())
        return it->second;
    if (s && s->w == 24 && s->h == 24)
        return "badgePicture";
    if (s && s->w == 2 && s->h == 24)
        return "endCapPicture";
    // Any other surface prints as its size, e.g. a 16 by 16 surface as "unknown16x16", and a null
    // source prints as "null".
    return s ? "unknown" + std::to_string(s->w) + "x" + std::to_string(s->h) : "null";
}

// %.17g prints enough digits for strtod in floor.cpp to read back the very same double. The
// leading space separates it from the previous label and value pair on the line.
void writeDouble(const char* label, double v)
{
    std::fprintf(scene, " %s %.17g", label, v);
}

// Each line starts with a key word. floor.cpp's readScene keeps enemy, grenade, smoke, blood and
// pickup lines as one map per item. It stores any other line's pairs as "key.label", e.g. "player
// x 148" becomes player.x.
void writePlayState()
{
    std::fprintf(scene, "play ticks %u\n", platformPeekTicks());
    std::fprintf(scene, "player");
    writeDouble("x", playerX);
    writeDouble("y", playerY);
    std::fprintf(scene, " state %d facing %d", playerState, playerFacing);
    writeDouble("animPhase", animPhase);
    writeDouble("actionTimer", actionTimer);
    std::fprintf(scene,
                 " powerActive %d weapon %d health %d powerMeter %d ammo %d ammoFull %d "
                 "pending %d\n",
                 powerActive, playerWeapon, playerHealth, powerMeter, weaponAmmo, weaponAmmoFull,
                 pendingWeapon);
    std::fprintf(scene, "captive spawned %d distance %d direction %d\n", captiveSpawned,
                 captiveDistance, captiveDirection);
    // "%.9g" keeps nine significant digits of the moon position.
    std::fprintf(scene, "moon x %.9g\n", (double)level.moonX);
    std::fprintf(scene, "volumeBar volume %d changedAt %d\n", volume, volumeChangedAt);
    for (const Enemy& e : enemies) {
        std::fprintf(scene, "enemy kind %d state %d facing %d weapon %d", e.kind, e.state,
                     e.facing, e.weapon);
        writeDouble("animFrame", e.animFrame);
        writeDouble("stateTimer", e.stateTimer);
        writeDouble("x", e.x);
        writeDouble("y", e.y);
        std::fputc('\n', scene);
    }
    for (const Grenade& g : grenades) {
        std::fprintf(scene, "grenade");
        writeDouble("x", g.x);
        writeDouble("y", g.y);
        std::fputc('\n', scene);
    }
    for (const SmokePuff& p : smokePuffs) {
        std::fprintf(scene, "smoke");
        writeDouble("x", p.x);
        writeDouble("y", p.y);
        writeDouble("frame", p.frame);
        std::fputc('\n', scene);
    }
    for (const BloodDrop& b : bloodDrops) {
        std::fprintf(scene, "blood");
        writeDouble("x", b.x);
        writeDouble("y", b.y);
        writeDouble("frame", b.frame);
        std::fputc('\n', scene);
    }
    for (const WeaponPickup& p : pickups) {
        std::fprintf(scene, "pickup weaponType %d spawnTicks %u", p.weaponType, p.spawnTicks);
        writeDouble("x", p.x);
        writeDouble("y", p.y);
        std::fputc('\n', scene);
    }
    // Every queued notice gets its own line in queue order. floor.cpp's drawHud shows only the
    // first.
    for (size_t i = 0; i < noticeQueue.size(); i++)
        std::fprintf(scene, "notice %d\n", noticeQueue[i]);
}

// The "title" key word is what marks this frame as a title frame for floor.cpp.
void writeTitleState()
{
    std::fprintf(scene, "title ticks %u\n", platformPeekTicks());
    std::fprintf(scene,
                 "titleState statsTop %d promptBlinkStart %d tickerFirstId %d tickerFirstX %d "
                 "tickerSecondId %d tickerSecondX %d summaryVisible %d quitConfirmVisible %d\n",
                 statsTop, promptBlinkStart, tickerFirstId, tickerFirstX, tickerSecondId,
                 tickerSecondX, summaryVisible, quitConfirmVisible);
    std::fprintf(scene, "volumeBar volume %d changedAt %d\n", volume, volumeChangedAt);
    std::fprintf(scene, "lifetime");
    // All 26 statistics fields are written. Doubles use 17 digits and integers use %d. floor.cpp's
    // statsValue reads back only the 16 it shows, by name, so their order here does not matter.
    for (int i = 0; i < 26; i++) {
        if (statsFields[i].isDouble)
            writeDouble(statsFields[i].name, statsDouble(lifetimeStats, i));
        else
            std::fprintf(scene, " %s %d", statsFields[i].name, statsInt(lifetimeStats, i));
    }
    std::fputc('\n', scene);
}

void writeOverlayState()
{
    // With an empty queue no overlay line is written, so floor.cpp leaves that frame's overlay
    // flag false and draws no notice.
    if (overlayQueue.empty())
        return;
    const Notice& n = overlayQueue.front();
    // t is the time since the front notice started. The phase ends are written as they are stored,
    // and floor.cpp compares t against each of them to choose the phase.
    std::fprintf(scene, "overlay t %u slideInEnd %u openEnd %u titleEnd %u textEnd %u closeEnd %u\n",
                 platformPeekTicks() - n.startTicks, n.slideInEnd, n.openEnd, n.titleEnd,
                 n.textEnd, n.closeEnd);
    // The text follows a '|' so that floor.cpp takes the rest of the line verbatim, spaces
    // included.
    std::fprintf(scene, "overlayTitle|%s\n", n.title.c_str());
    std::fprintf(scene, "overlayLine1|%s\n", n.line1.c_str());
    std::fprintf(scene, "overlayLine2|%s\n", n.line2.c_str());
}

// Only row 1 of the far grid and row 2 of the near grid are written, 10 columns each. The map (40
// by 8) and front (80 by 8) grids go column by column, matching floor.cpp's index column * 8 +
// row.
void writeLevel()
{
    std::fprintf(scene, "levelset %d\n", levelSet);
    std::fprintf(scene, "far");
    for (int c = 0; c < 10; c++)
        std::fprintf(scene, " %d", level.farGrid[c][1]);
    std::fprintf(scene, "\nnear");
    for (int c = 0; c < 10; c++)
        std::fprintf(scene, " %d", level.nearGrid[c][2]);
    std::fprintf(scene, "\nmap");
    for (int c = 0; c < 40; c++)
        for (int r = 0; r < 8; r++)
            std::fprintf(scene, " %d", level.mapGrid[c][r]);
    std::fprintf(scene, "\nfront");
    for (int c = 0; c < 80; c++)
        for (int r = 0; r < 8; r++)
            std::fprintf(scene, " %d", level.frontGrid[c][r]);
    std::fputc('\n', scene);
}

} // namespace

bool traceBegin(const std::string& directory)
{
    // Both files are opened with "w", so an earlier trace in the same directory is replaced.
    draws = std::fopen((directory + "/draws.txt").c_str(), "w");
    scene = std::fopen((directory + "/scene.txt").c_str(), "w");
    // On failure tracing stays false, so no wrapper writes anything.
    if (!draws || !scene) {
        std::fprintf(stderr, "bench-trace: cannot write into '%s'\n", directory.c_str());
        return false;
    }
    namePictures();
    // Ids 0 to 99 with non-empty text are written. floor.cpp's text() returns "" for any id it
    // never read, so skipping empty strings loses nothing.
    for (int id = 0; id < 100; id++)
        if (*text(id))
            std::fprintf(scene, "string %d|%s\n", id, text(id));
    writeLevel();
    tracing = true;
    return true;
}

// floor.cpp starts a new state at every "frame" line, so this must be called before the frame is
// drawn for the state lines that follow to belong to it.
void traceFrame(int frame)
{
    std::fprintf(draws, "frame %d\n", frame);
    std::fprintf(scene, "frame %d\n", frame);
}

void traceEnd()
{
    // Tracing is cleared before the files close, so no wrapper can write to a closed stream.
    tracing = false;
    std::fclose(draws);
    std::fclose(scene);
    draws = scene = nullptr;
}

extern "C" {

int __wrap_SDL_UpperBlit(SDL_Surface* src, SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect)
{
    // Only blits onto the screen are logged. Blits between off-screen surfaces pass through
    // unrecorded. A null destination rectangle is logged as position 0, 0.
    if (tracing && dst == screen) {
        int x = dstrect ? dstrect->x : 0, y = dstrect ? dstrect->y : 0;
        auto text = renderedTexts.find(src);
        // A surface made by TTF_RenderText_Blended is printed as a text line once and then
        // forgotten. A second blit of the same surface prints as a plain blit named by its size.
        if (text != renderedTexts.end()) {
            const RenderedText& t = text->second;
            std::fprintf(draws, "text %s %d %d %d %d %d|%s\n", t.font.c_str(), t.colour.r,
                         t.colour.g, t.colour.b, x, y, t.text.c_str());
            renderedTexts.erase(text);
        } else {
            std::fprintf(draws, "blit %s %d %d", pictureName(src).c_str(), x, y);
            if (srcrect)
                std::fprintf(draws, " from %d %d %d %d", srcrect->x, srcrect->y, srcrect->w,
                             srcrect->h);
            std::fputc('\n', draws);
        }
    }
    return __real_SDL_UpperBlit(src, srcrect, dst, dstrect);
}

int __wrap_SDL_FillRect(SDL_Surface* dst, SDL_Rect* dstrect, Uint32 color)
{
    // The colour is printed as the raw pixel value. floor.cpp gets the same number from SDL_MapRGB
    // on the 16-bit screen format.
    if (tracing && dst == screen) {
        if (dstrect)
            std::fprintf(draws, "fill %d %d %d %d %u\n", dstrect->x, dstrect->y, dstrect->w,
                         dstrect->h, color);
        else
            std::fprintf(draws, "fill all %u\n", color);
    }
    return __real_SDL_FillRect(dst, dstrect, color);
}

int __wrap_SDL_Flip(SDL_Surface* surface)
{
    if (tracing && surface == screen)
        std::fprintf(draws, "flip\n");
    return __real_SDL_Flip(surface);
}

SDL_Surface* __wrap_TTF_RenderText_Blended(TTF_Font* font, const char* text, SDL_Color fg)
{
    // The real call runs first, because the surface address it returns is the key the blit wrapper
    // looks up.
    SDL_Surface* s = __real_TTF_RenderText_Blended(font, text, fg);
    if (tracing) {
        // Any font other than uiFont is labelled "notice". A failed render leaves a '#' line in
        // draws.txt instead of an entry.
        if (s)
            renderedTexts[s] = {font == uiFont ? "ui" : "notice", text ? text : "", fg};
        else
            std::fprintf(draws, "# no surface for the text '%s'\n", text ? text : "(null)");
    }
    return s;
}

// The level set a new game picked shows only in the names of the files it reads.
SDL_RWops* __wrap_SDL_RWFromFile(const char* file, const char* mode)
{
    // For a file such as "media//03_moon.bmp", strstr finds "_moon.bmp" and atoi reads the two
    // characters before it, "03", giving 3. Names with fewer than two characters before the match
    // are ignored. This runs even when tracing is off.
    const char* moon = file ? std::strstr(file, "_moon.bmp") : nullptr;
    if (moon && moon - file >= 2)
        levelSet = std::atoi(moon - 2);
    return __real_SDL_RWFromFile(file, mode);
}

void __wrap__Z9drawScenev()
{
    // The state is written before the real drawScene runs, so scene.txt holds the state this frame
    // is drawn from.
    if (tracing)
        writePlayState();
    __real__Z9drawScenev();
}

void __wrap__Z12drawStatsBoxv()
{
    if (tracing)
        writeTitleState();
    __real__Z12drawStatsBoxv();
}

void __wrap__Z14expDrawNoticesj(Uint32 ticks)
{
    if (tracing)
        writeOverlayState();
    __real__Z14expDrawNoticesj(ticks);
}

} // extern "C"
