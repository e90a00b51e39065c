// bench-scenes: the game's real start-up and frame loop on the simulator's platform, with a
// scene set up before the frames that are counted. Under callgrind the counted frames are
// the only ones instrumented, each dumped on its own, so a run gives instructions per frame;
// without it, --fps times the frames of ordinary play on the wall clock.
//
// The scenes start as a player would: the splash skipped, a while on the title (the login
// notice has come and gone), then B for a new game. "heavy" then fills the world with the
// most the rules let it hold at once before its frames run on.
//
// Built a second time as bench-trace (BENCH_TRACE), which runs the same frames and writes
// what the game drew and the state it drew from, for the floor program and its check.

#include "achievements/exp.h"
#include "assets/assets.h"
#include "game/game_achievements.h"
#include "game/level.h"
#include "game/player.h"
#include "game/weapons.h"
#include "localisation/language.h"
#include "persist/settings.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "platform/replay.h"
#include "platform/sim.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"
#include "world/entities.h"
#include "world/world_pass.h"

#include <SDL_mixer.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

#ifdef BENCH_TRACE
#include "tools/bench/bench_trace.h"
#endif

namespace {

const char* usage =
    "usage: bench-scenes SCENE [options]\n"
    "Scenes: title, play (ordinary play: six enemies, the HUD, a notice), heavy (the whole\n"
    "alarm wave alive, grenades, smoke, blood, notices and an unlock notice).\n"
    "  --frames N     frames counted (default: title 35, play 32, heavy 8)\n"
    "  --warmup N     frames run before the counted ones (default: title 5, play 60, heavy 2)\n"
    "  --hold MASK    buttons held, bit b for button b (default: heavy B, none otherwise)\n"
    "  --store DIR    the achievement store root (as vexmoor-sim --store)\n"
    "  --fps N        time N frames of the scene on the wall clock instead (play only);\n"
    "                 a game that ends is followed by a new one, as a player would\n"
    "  --profile      under callgrind, one dump for all the counted frames, not one each\n"
    "  --startup      stop after the start-up (for counting it)\n"
    "  --memory       list where the resident memory lies after the counted frames\n"
#ifdef BENCH_TRACE
    "  --trace DIR    write the game's drawing (draws.txt) and its state (scene.txt)\n"
#endif
    ;

unsigned int bit(int button)
{
    return 1u << button;
}

// One frame of the real loop with these buttons held, as the simulator runs it.
void frame(unsigned int held)
{
    simSetHeld(held);
    runFrame();
}

// The game's own start-up on the simulator platform, up to the first frame.
int startUp(const std::string& store)
{
    std::vector<std::string> args = {"bench-scenes", "--seed", "1"};
    if (!store.empty()) {
        args.push_back("--store");
        args.push_back(store);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    if (startGame((int)args.size(), argv.data()) >= 0)
        return 0;
    return uiFont != nullptr;
}


// The splash skipped, three seconds on the title: the login notice is over by then.
void toTitle()
{
    frame(bit(ButtonA));
    frame(0);
    for (int i = 0; i < 100; i++)
        frame(0);
}

void newGame()
{
    frame(bit(ButtonB));
    frame(0);
}

// A title screen with a played history, so the values are as long as a player's.
void playedHistory()
{
    GameStats& s = lifetimeStats;
    s.gamesWon = 7;
    s.fullHealthWins = 1;
    s.captiveFullHealthWins = 2;
    s.gamesLost = 23;
    s.noJumpWins = 1;
    s.firstWeaponOnlyWins = 3;
    s.killsWeapon1 = 412;
    s.killsWeapon2 = 187;
    s.killsWeapon3 = 95;
    s.killsWeapon4 = 143;
    s.killsWeapon5 = 38;
    double hits[5] = {1204, 3321, 260, 1890, 51};
    double misses[5] = {2570, 6120, 141, 920, 33};
    double* hitFields[5] = {&s.hitsWeapon1, &s.hitsWeapon2, &s.hitsWeapon3, &s.hitsWeapon4,
                            &s.hitsWeapon5};
    double* missFields[5] = {&s.missesWeapon1, &s.missesWeapon2, &s.missesWeapon3,
                             &s.missesWeapon4, &s.missesWeapon5};
    double* accuracyFields[5] = {&s.accuracyWeapon1, &s.accuracyWeapon2, &s.accuracyWeapon3,
                                 &s.accuracyWeapon4, &s.accuracyWeapon5};
    for (int i = 0; i < 5; i++) {
        *hitFields[i] = hits[i];
        *missFields[i] = misses[i];
        *accuracyFields[i] = 100.0 * hits[i] / (hits[i] + misses[i]);
    }
}

double onRing(double x)
{
    while (x < 0)
        x += levelWidth;
    while (x >= levelWidth)
        x -= levelWidth;
    return x;
}

// The most the rules let the world hold at once: the six of the refill, the captive, the
// hundred of the alarm wave (the last a Brute), all in view and all attacking; the player
// in power mode with the flamethrower and a weapon waiting; grenades in flight, smoke,
// blood, weapons lying about, three game notices and an unlock notice in its text phase.
void fillHeavyWorld()
{
    Uint32 now = platformTicks();
    enemies.clear();
    for (int i = 0; i < 106; i++) {
        Enemy e = makeEnemy();
        if (i == 105)
            e.setKind(Brute);
        e.x = onRing(playerX - 150.0 + 300.0 * i / 105.0);
        e.y = 223.0;
        e.landRow = 6;
        e.facing = directionTo(e.x, playerX);
        e.state = Attacking;
        e.stateTimer = e.kind == Brawler ? 1.0 : 0.0;
        enemies.push_back(e);
        if (i == 5) {
            Enemy captive = makeEnemy();
            captive.setKind(Captive);
            captive.x = onRing(playerX + 640.0);
            captive.y = 223.0;
            enemies.push_back(captive);
        }
    }
    captiveSpawned = 1;
    captiveReached = 1;
    alarmSpawnCount = 100;
    gameStartTicks = now - 70000;

    playerWeapon = 4;
    weaponAmmoFull = weaponAmmoFor(4);
    weaponAmmo = 400;
    pendingWeapon = 3;
    usedOtherWeaponThisGame = 1;
    powerActive = 1;
    powerActiveSince = now;
    powerMeter = 40;

    for (int i = 0; i < 6; i++) {
        Grenade g;
        g.x = onRing(playerX - 120.0 + 48.0 * i);
        g.y = 150.0 + 10 * i;
        g.vx = i % 2 ? 3.0 : -3.0;
        g.vy = -2.0;
        g.thrownAt = now - 400 * (Uint32)i;
        g.landRow = 4;
        grenades.push_back(g);
    }
    for (int i = 0; i < 45; i++) {
        SmokePuff p((int)onRing(playerX - 140.0 + 6.5 * i), 120 + (i * 37) % 100);
        p.frame = -1.0 + 0.5 * (i % 7);
        smokePuffs.push_back(p);
    }
    for (int i = 0; i < 30; i++) {
        BloodDrop b((int)onRing(playerX - 140.0 + 9.5 * i), 180 + (i * 13) % 40);
        b.frame = -1.0 + (i % 4);
        bloodDrops.push_back(b);
    }
    for (int i = 0; i < 4; i++) {
        WeaponPickup p;
        p.x = onRing(playerX - 100.0 + 60.0 * i);
        p.y = 223.0;
        p.vx = 0;
        p.vy = 0;
        p.weaponType = 2 + i;
        p.spawnTicks = now;
        pickups.push_back(p);
    }

    noticeQueue.clear();
    queueNotice(35);
    queueNotice(32);
    queueNotice(34);

    // The unlock notice with the longest description, already in its two-line phase, in
    // the player's language as an unlock reads it.
    expSetLanguage(expPreferredLanguage());
    int longest = 1;
    for (int id = 1; id <= 21; id++)
        if (std::strlen(expDescription(id)) > std::strlen(expDescription(longest)))
            longest = id;
    overlayQueue.clear();
    expQueueNotice(longest, expPoints(longest), expTitle(longest), expDescription(longest));
    overlayQueue.front().startTicks = now - 2460;
}

// Where the resident memory lies now: each mapped file, the heap and the rest, largest first.
void printMemoryMap()
{
    FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps)
        return;
    std::vector<std::pair<long, std::string>> sizes;
    std::string current;
    char line[512];
    long total = 0;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long from, to;
        char path[400] = "";
        long kb;
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %399s", &from, &to, path) >= 2 &&
            std::strchr(line, '-') && !std::strncmp(line + std::strcspn(line, " "), " ", 1)) {
            current = *path ? path : "[anonymous]";
        } else if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) {
            total += kb;
            bool found = false;
            for (auto& s : sizes)
                if (s.second == current) {
                    s.first += kb;
                    found = true;
                }
            if (!found)
                sizes.push_back({kb, current});
        }
    }
    std::fclose(smaps);
    std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    long libraries = 0, heap = 0, other = 0;
    for (const auto& s : sizes) {
        if (s.second.find(".so") != std::string::npos)
            libraries += s.first;
        else if (s.second == "[heap]" || s.second == "[anonymous]")
            heap += s.first;
        else
            other += s.first;
    }
    std::fprintf(stderr,
                 "bench-scenes: resident now %ld KB: shared libraries %ld KB, heap and anonymous "
                 "%ld KB, the rest (program, stacks) %ld KB\n",
                 total, libraries, heap, other);
    for (const auto& s : sizes)
        if (s.first >= 100)
            std::fprintf(stderr, "  %6ld KB  %s\n", s.first, s.second.c_str());
}

struct Scene {
    std::string name;
    int warmup;
    int frames;
    unsigned int held;
};

void describe(const Scene& scene)
{
    int attacking = 0;
    for (const Enemy& e : enemies)
        attacking += e.state == Attacking;
    std::fprintf(stderr,
                 "bench-scenes: %s after %d counted frames: mode %d, %zu enemies (%d attacking), "
                 "%zu grenades, %zu smoke, %zu blood, %zu pickups, %zu notices, %zu unlock "
                 "notices, state checksum %016llx\n",
                 scene.name.c_str(), scene.frames, gameMode, enemies.size(), attacking,
                 grenades.size(), smokePuffs.size(), bloodDrops.size(), pickups.size(),
                 noticeQueue.size(), overlayQueue.size(),
                 (unsigned long long)stateChecksum(0));
}

double seconds(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Ordinary play for as long as asked: running right and punching now and then; a game that
// ends is closed on the title and a new one started, as a player would.
void timePlay(long frames)
{
    long playFrames = 0, games = 1;
    double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_THREAD_CPUTIME_ID);
    for (long i = 0; i < frames; i++) {
        int modeBefore = gameMode;
        unsigned int held = 0;
        if (gameMode == ModePlay) {
            playFrames++;
            held = bit(ButtonRight) | (i % 20 == 0 ? bit(ButtonB) : 0);
        } else if (i % 2 == 0) {
            // Every other frame a press: START closes the summary (or resumes a pause),
            // then B starts the next game.
            held = gameMode == ModeTitle && !summaryVisible ? bit(ButtonB) : bit(ButtonStart);
        }
        frame(held);
        games += modeBefore == ModeTitle && gameMode == ModePlay;
    }
    wall = seconds(CLOCK_MONOTONIC) - wall;
    cpu = seconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    std::printf("fps frames %ld play %ld games %ld wall %.3f s %.0f frames/s cpu %.3f s %.0f "
                "frames/s\n",
                frames, playFrames, games, wall, frames / wall, cpu, frames / cpu);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || !std::strcmp(argv[1], "--help")) {
        std::fputs(usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::string name = argv[1];
    Scene scene;
    if (name == "title") {
        scene = {"title", 5, 35, 0};
    } else if (name == "play") {
        scene = {"play", 60, 32, 0};
    } else if (name == "heavy") {
        scene = {"heavy", 2, 8, bit(ButtonB)};
    } else {
        std::fprintf(stderr, "bench-scenes: unknown scene '%s'\n", argv[1]);
        return 2;
    }
    std::string store, traceDir;
    long fpsFrames = 0;
    bool startupOnly = false;
    bool profile = false;
    bool memoryMap = false;
    for (int i = 2; i < argc; i++) {
        std::string a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--frames" && value) {
            scene.frames = std::atoi(value);
            i++;
        } else if (a == "--warmup" && value) {
            scene.warmup = std::atoi(value);
            i++;
        } else if (a == "--hold" && value) {
            scene.held = (unsigned int)std::strtoul(value, nullptr, 0);
            i++;
        } else if (a == "--store" && value) {
            store = value;
            i++;
        } else if (a == "--fps" && value) {
            fpsFrames = std::atol(value);
            i++;
        } else if (a == "--memory") {
            memoryMap = true;
        } else if (a == "--profile") {
            profile = true;
        } else if (a == "--startup") {
            startupOnly = true;
#ifdef BENCH_TRACE
        } else if (a == "--trace" && value) {
            traceDir = value;
            i++;
#endif
        } else {
            std::fprintf(stderr, "bench-scenes: bad option '%s'\n", a.c_str());
            return 2;
        }
    }

    if (!startUp(store)) {
        std::fprintf(stderr, "bench-scenes: the start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    CALLGRIND_DUMP_STATS_AT("startup");
    if (startupOnly) {
        shutDownGame();
        return 0;
    }

    toTitle();
    if (scene.name == "title") {
        playedHistory();
    } else {
        newGame();
        if (scene.name == "heavy")
            fillHeavyWorld();
    }
    for (int i = 0; i < scene.warmup; i++)
        frame(scene.held);

    if (fpsFrames > 0) {
        timePlay(fpsFrames);
        shutDownGame();
        return 0;
    }

#ifdef BENCH_TRACE
    if (!traceDir.empty() && !traceBegin(traceDir))
        return 1;
#endif
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < scene.frames; i++) {
#ifdef BENCH_TRACE
        traceFrame(i + 1);
#endif
        frame(scene.held);
        if (!profile)
            CALLGRIND_DUMP_STATS_AT("frame");
    }
    if (profile)
        CALLGRIND_DUMP_STATS_AT("frames");
    CALLGRIND_STOP_INSTRUMENTATION;
#ifdef BENCH_TRACE
    traceEnd();
#endif
    describe(scene);

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr, "bench-scenes: peak resident %ld KB\n", usage.ru_maxrss);
    if (memoryMap)
        printMemoryMap();
    shutDownGame();
    return 0;
}
