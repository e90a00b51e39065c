// vexmoor-sim: the real game on a virtual clock and a scripted pad, for tests,
// screenshots, benchmarks and bug reports.

#include "platform/platform.h"

#include "platform/replay.h"
#include "platform/sim.h"
#include "platform/sim_json.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <unistd.h>

// The virtual clock. Only platformDelay moves it forward, and during playback the 'T' records set
// it. It sits outside the anonymous namespace, so it has external linkage.
Uint32 simTicks = 0;

namespace {

// Bit b set means button b is held; platformButton reads this mask.
unsigned int heldButtons = 0;
// simSetHeld queues its events here, and platformPollEvent hands them out when no recording is
// being played back.
std::deque<SDL_Event> pending;

// Everything the options set and the run tracks. simReset replaces it whole, which also brings
// back every default.
struct SimRun {
    unsigned int seed = 1;
    std::vector<ScriptEntry> script;
    // -1 means --frames was not given; platformStart then replaces it with a count of its own.
    long frameLimit = -1;
    std::string store;
    std::vector<long> dumpAt;
    bool dumpEnd = false;
    // A multimap, so that one frame can take several screenshots.
    std::multimap<long, std::string> screenshots;
    bool withholdPad = false;
    std::string recordPath;

    // A soak: random buttons from a generator of our own, so the game's rand() is untouched.
    bool randomButtons = false;
    uint64_t randomState = 0;
    long randomFramesLeft = 0;
    unsigned int randomHeld = 0;
    bool playedAGame = false;
    long memoryAfterFirstGame = -1;

    // Playing back a recording: the clock and the pad come from it.
    bool replaying = false;
    Replay replay;
    size_t cursor = 0;
    // 0 means the replay still matches; this works because frames are counted from 1.
    long divergedAt = 0;        // first frame that parted from the recording
    std::string divergence;
    long checksumsCompared = 0;
    bool loopEnded = false;

    long frame = 0;   // the frame running now, from 1
    size_t entry = 0; // script position
    // How many frames of the current script entry have already been handed out.
    long entryFramesUsed = 0;
    // Set when a screenshot cannot be written; platformHandBack then returns 2.
    bool failed = false;
};

SimRun run;

const char* usage =
    "usage: vexmoor-sim [options]\n"
    "Runs the game on a virtual clock (every frame lasts 29 ms) with a scripted pad.\n"
    "\n"
    "  --seed N             seed of the game's random numbers (default 1)\n"
    "  --input FILE         input script: lines of a frame count and the buttons held,\n"
    "                       or - for none; # starts a comment\n"
    "  --frames N           run at most N frames (default: the script's length, or the\n"
    "                       last frame asked for by --dump-at or --screenshot)\n"
    "  --store DIR          the achievement store root (default: none)\n"
    "  --dump-at N          after frame N print the state as one JSON line (repeatable)\n"
    "  --dump-end           print the state once more when the loop has ended\n"
    "  --screenshot N:FILE  after frame N write the screen to FILE as a BMP (repeatable)\n"
    "  --random-buttons S   a soak: random buttons from seed S for --frames frames;\n"
    "                       reports resident memory after the first game and at the end\n"
    "  --no-pad             start without the pad, as a console without joystick 0\n"
    "  --record FILE        record the session for --replay\n"
    "  --replay FILE        play back a recording (VEXMOOR_RECORD makes them on the\n"
    "                       desktop) and report the first frame whose state differs\n"
    "  --help               this text\n"
    "\n"
    "Buttons: UP UP-LEFT LEFT DOWN-LEFT DOWN DOWN-RIGHT RIGHT UP-RIGHT START SELECT\n"
    "         L R A B X Y VOL+ VOL- CLICK\n"
    "Exit status: 0 when the run ended, 1 when a replay parted from its recording,\n"
    "2 for a bad option, script or recording.\n";

// The 2 is the exit status that platformStart passes back for a bad option.
int optionError(const std::string& message)
{
    std::fprintf(stderr, "vexmoor-sim: %s (try --help)\n", message.c_str());
    return 2;
}

// Rejects an empty text, trailing characters, values out of range and values below minimum. With
// minimum 0, "12" gives 12, while "12x", "" and "-3" fail.
bool parseCount(const char* text, long& out, long minimum)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end != 0 || errno == ERANGE || v < minimum)
        return false;
    out = v;
    return true;
}

long scriptLength()
{
    long total = 0;
    for (const ScriptEntry& e : run.script)
        total += e.frames;
    return total;
}

// For the entries (3 frames, A) and (2 frames, none), frames 1 to 3 give A and frames 4 and 5 give
// 0. After that it gives 0 for good. The loop also steps over entries of zero frames.
unsigned int scriptButtonsForNextFrame()
{
    while (run.entry < run.script.size() && run.entryFramesUsed >= run.script[run.entry].frames) {
        run.entry++;
        run.entryFramesUsed = 0;
    }
    if (run.entry >= run.script.size())
        return 0;
    run.entryFramesUsed++;
    return run.script[run.entry].buttons;
}

// The shifts scramble the state, and the upper half of the multiplied state is the result. An
// all-zero state would stay zero, which the seeding in platformStart rules out.
uint32_t nextRandom()
{
    // xorshift64*: small, fast and the same everywhere.
    uint64_t x = run.randomState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    run.randomState = x;
    return (uint32_t)((x * 2685821657736338717ull) >> 32);
}

// The second field of statm is the count of resident pages, which is turned into kilobytes through
// the page size. The result is 0 when the file cannot be opened or read.
long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Holds a random handful of buttons for a random while: every button of the pad gets
// its turn, so games are started, paused, abandoned and lost, languages cycled and the
// quit box opened and closed; only B in (or with the START that opens) the quit box is held back, which would end
// the run.
unsigned int randomButtonsForNextFrame()
{
    // A new spell lasts 1 to 40 frames and holds 0 to 3 draws from the buttons. A button drawn
    // twice is held once, and a draw of 0 leaves the pad untouched for the spell.
    if (run.randomFramesLeft <= 0) {
        run.randomFramesLeft = 1 + nextRandom() % 40;
        unsigned int held = 0;
        int count = nextRandom() % 4;
        for (int i = 0; i < count; i++)
            held |= 1u << (nextRandom() % buttonCount);
        run.randomHeld = held;
    }
    run.randomFramesLeft--;
    unsigned int held = run.randomHeld;
    // START opens the box and B would confirm in the same frame.
    if (gameMode == ModeTitle && (quitConfirmVisible || (held & (1u << ButtonStart))))
        held &= ~(1u << ButtonB);
    return held;
}

// Takes one measurement, on the first frame back at the title after any frame spent in play.
void watchMemory()
{
    if (gameMode == ModePlay)
        run.playedAGame = true;
    else if (gameMode == ModeTitle && run.playedAGame && run.memoryAfterFirstGame < 0)
        run.memoryAfterFirstGame = residentKilobytes();
}

// The recording no longer matches what the game asks: remember where, and end the run
// after this frame.
void diverge(const std::string& what)
{
    // Only the first divergence is kept; later ones would report what follows from it.
    if (run.divergedAt)
        return;
    run.divergedAt = run.frame;
    run.divergence = what;
}

// Gives the next record only when it carries the tag the game asks for, and only then moves the
// cursor. Otherwise it diverges and returns null, as it does every time after a divergence.
const ReplayRecord* nextRecord(char tag)
{
    if (run.divergedAt)
        return nullptr;
    if (run.cursor >= run.replay.records.size()) {
        diverge(std::string("the recording ends where the game asks for '") + tag + "'");
        return nullptr;
    }
    const ReplayRecord& r = run.replay.records[run.cursor];
    if (r.tag != tag) {
        diverge(std::string("the game asks for '") + tag + "' where the recording has '" +
                r.tag + "'");
        return nullptr;
    }
    run.cursor++;
    return &r;
}

void printDump()
{
    std::string line = dumpState(run.frame);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

// Compares the new mask with the held one and queues one event for each button that changed, in
// order of button number. Going from A to B therefore queues A's release before B's press when A's
// number is lower. platformButton sees the new mask at once, while the events wait in the queue.
void simSetHeld(unsigned int buttons)
{
    for (int b = 0; b < buttonCount; b++) {
        bool was = heldButtons & (1u << b);
        bool now = buttons & (1u << b);
        if (was == now)
            continue;
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = now ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        e.jbutton.type = e.type;
        e.jbutton.button = (Uint8)b;
        e.jbutton.state = now ? SDL_PRESSED : SDL_RELEASED;
        pending.push_back(e);
    }
    heldButtons = buttons;
}

void simReset()
{
    simTicks = 0;
    heldButtons = 0;
    pending.clear();
    run = SimRun();
}

// The checks after the loop run in order. A replay puts in the recording's seed before --record
// opens its file, so recording a replay keeps the same seed, and the frame count comes last, once
// replay and script are known.
int platformStart(int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        // Takes the option's value and steps i over it; it returns null when the option is the
        // last argument.
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc)
                return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--seed") {
            const char* v = next("N");
            long seed;
            // The seed has to fit the unsigned 32 bits of the recording's header.
            if (!v || !parseCount(v, seed, 0) || seed > 0xffffffffL)
                return optionError("--seed needs a whole number from 0");
            run.seed = (unsigned int)seed;
        } else if (a == "--input") {
            const char* v = next("FILE");
            if (!v)
                return optionError("--input needs a file");
            std::ifstream in(v, std::ios::binary);
            if (!in)
                return optionError(std::string("cannot read the input script '") + v + "'");
            std::stringstream source;
            source << in.rdbuf();
            std::string error;
            if (!parseInputScript(source.str(), run.script, error))
                return optionError(std::string(v) + ": " + error);
        } else if (a == "--frames") {
            const char* v = next("N");
            if (!v || !parseCount(v, run.frameLimit, 0))
                return optionError("--frames needs a whole number from 0");
        } else if (a == "--store") {
            const char* v = next("DIR");
            if (!v || !*v)
                return optionError("--store needs a directory");
            run.store = v;
            // Ends the root with "/", as platformStoreRoot has to.
            if (run.store.back() != '/')
                run.store += '/';
        } else if (a == "--dump-at") {
            const char* v = next("N");
            long n;
            if (!v || !parseCount(v, n, 1))
                return optionError("--dump-at needs a frame number from 1");
            run.dumpAt.push_back(n);
        } else if (a == "--dump-end") {
            run.dumpEnd = true;
        } else if (a == "--screenshot") {
            const char* v = next("N:FILE");
            const char* colon = v ? std::strchr(v, ':') : nullptr;
            long n;
            // The text before the colon must be a frame number, and the file name after it must
            // not be empty.
            if (!colon || !parseCount(std::string(v, colon).c_str(), n, 1) || !colon[1])
                return optionError("--screenshot needs N:FILE with a frame number from 1");
            run.screenshots.emplace(n, colon + 1);
        } else if (a == "--record") {
            const char* v = next("FILE");
            if (!v)
                return optionError("--record needs a file");
            run.recordPath = v;
        } else if (a == "--replay") {
            const char* v = next("FILE");
            if (!v)
                return optionError("--replay needs a file");
            std::ifstream in(v, std::ios::binary);
            if (!in)
                return optionError(std::string("cannot read the recording '") + v + "'");
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string error;
            if (!parseReplay(bytes.str(), run.replay, error))
                return optionError(std::string(v) + ": " + error);
            run.replaying = true;
        } else if (a == "--random-buttons") {
            const char* v = next("SEED");
            long seed;
            if (!v || !parseCount(v, seed, 0))
                return optionError("--random-buttons needs a seed, a whole number from 0");
            run.randomButtons = true;
            // The seed is a non-negative long, so it never equals this constant with its top bit
            // set. The state is therefore never zero, which nextRandom needs.
            run.randomState = 0x9E3779B97F4A7C15ull ^ (uint64_t)seed;
        } else if (a == "--no-pad") {
            run.withholdPad = true;
        } else if (a == "-fullscreen") {
            // The game's own option; the simulator has no window to fill.
        } else {
            return optionError("unknown option '" + a + "'");
        }
    }
    if (run.randomButtons && (run.replaying || !run.script.empty()))
        return optionError("--random-buttons goes with neither --input nor --replay");
    if (run.replaying) {
        if (!run.script.empty())
            return optionError("--replay and --input cannot go together");
        run.seed = run.replay.seed;
        long frames = 0;
        for (const ReplayRecord& r : run.replay.records)
            frames += r.tag == 'F';
        // The count is capped at the recording's 'F' records: a recording with 250 frames, run
        // with --frames 1000, runs 250.
        if (run.frameLimit < 0 || run.frameLimit > frames)
            run.frameLimit = frames;
    }
    if (!run.recordPath.empty() && !replayOpenForWriting(run.recordPath, run.seed))
        return optionError("cannot write the recording '" + run.recordPath + "'");
    // Without --frames, the longest of the script, the dumps and the screenshots wins. With none
    // of them the run has 0 frames.
    if (run.frameLimit < 0) {
        run.frameLimit = scriptLength();
        for (long n : run.dumpAt)
            run.frameLimit = std::max(run.frameLimit, n);
        for (auto& shot : run.screenshots)
            run.frameLimit = std::max(run.frameLimit, shot.first);
    }
    return -1;
}

void platformBeforeVideo()
{
    // The 0 leaves any driver already named in the environment in place.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

int platformOpenPad(SDL_Joystick** handle)
{
    *handle = nullptr;
    // Returning 0 lets the game take the path of a console without joystick 0.
    if (run.withholdPad) {
        SDL_SetError("the pad was withheld (--no-pad)");
        return 0;
    }
    return 1;
}

void platformClosePad() {}

int platformPollEvent(SDL_Event* event)
{
    if (run.replaying && run.loopEnded)
        return 0;
    // A 'D' record is consumed as an empty queue. Otherwise the next record must be an 'E', and
    // the held mask follows it so that platformButton agrees with the events.
    if (run.replaying) {
        if (run.cursor < run.replay.records.size() && run.replay.records[run.cursor].tag == 'D') {
            run.cursor++;
            return 0;
        }
        const ReplayRecord* r = nextRecord('E');
        if (!r)
            return 0;
        std::memset(event, 0, sizeof *event);
        event->type = r->press ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        event->jbutton.type = event->type;
        event->jbutton.button = (Uint8)r->value;
        event->jbutton.state = r->press ? SDL_PRESSED : SDL_RELEASED;
        if (r->press)
            heldButtons |= 1u << r->value;
        else
            heldButtons &= ~(1u << r->value);
        return 1;
    }
    // Only outside playback; each event handed out is also written to any open recording.
    if (!pending.empty()) {
        *event = pending.front();
        pending.pop_front();
        replayWriteEvent(*event);
        return 1;
    }
    // The dummy video driver's own events pass through; the handlers drop them.
    // The dummy video driver's own events are dropped, as the desktop drops its own.
    while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(event)) {
    }
    // Writing the empty queue as 'D' shows playback where each polling loop stopped.
    replayWriteDrained();
    return 0;
}

int platformButton(int button)
{
    if (button < 0 || button >= buttonCount)
        return 0;
    return (heldButtons >> button) & 1;
}

Uint32 platformPeekTicks()
{
    return simTicks;
}

Uint32 platformTicks()
{
    // When the recording runs out or has diverged, simTicks keeps its last value.
    if (run.replaying && !run.loopEnded) {
        if (const ReplayRecord* r = nextRecord('T'))
            simTicks = r->value;
        return simTicks;
    }
    replayWriteTicks(simTicks);
    return simTicks;
}

void platformDelay(Uint32 ms)
{
    // Played back, time moves only as the recording says.
    if (!run.replaying)
        simTicks += ms;
}

unsigned int platformSeed()
{
    return run.seed;
}

// The frame count rises here, so the buttons for frame N are set before that frame runs. With a
// limit of 0, no frame runs at all.
int platformKeepRunning()
{
    if (run.frame >= run.frameLimit || run.divergedAt)
        return 0;
    run.frame++;
    if (run.randomButtons)
        simSetHeld(randomButtonsForNextFrame());
    else if (!run.replaying)
        simSetHeld(scriptButtonsForNextFrame());
    return 1;
}

void platformFrameDone()
{
    if (run.randomButtons)
        watchMemory();
    // The 'F' is consumed first and then any 'C' straight after it, in the order
    // replayWriteFrameEnd writes them. Both the frame number and the checksum must match.
    if (run.replaying) {
        nextRecord('F');
        if (!run.divergedAt && run.cursor < run.replay.records.size() &&
            run.replay.records[run.cursor].tag == 'C') {
            const ReplayRecord& c = run.replay.records[run.cursor++];
            run.checksumsCompared++;
            if ((long)c.value != run.frame || c.checksum != stateChecksum(run.frame))
                diverge("the state differs from the recording's");
        }
    } else {
        replayWriteFrameEnd(run.frame);
    }
    for (long n : run.dumpAt)
        if (n == run.frame)
            printDump();
    // Each screenshot that fails marks the run as failed, and the others are still tried.
    auto shots = run.screenshots.equal_range(run.frame);
    for (auto it = shots.first; it != shots.second; ++it) {
        if (!screen || SDL_SaveBMP(screen, it->second.c_str()) != 0) {
            std::fprintf(stderr, "vexmoor-sim: cannot write the screenshot '%s'\n",
                         it->second.c_str());
            run.failed = true;
        }
    }
}

void platformLoopEnded()
{
    if (run.dumpEnd)
        printDump();
    replayClose();
    // From here on, polling returns nothing and the clock no longer reads the recording while the
    // shutdown runs.
    run.loopEnded = true;
    if (run.randomButtons)
        std::fprintf(stderr, "vexmoor-sim: resident memory after the first game %ld KB, at the end %ld KB\n",
                     run.memoryAfterFirstGame, residentKilobytes());
    if (run.replaying) {
        if (run.divergedAt)
            std::fprintf(stderr, "vexmoor-sim: the replay parts from the recording at frame %ld: %s\n",
                         run.divergedAt, run.divergence.c_str());
        else
            std::fprintf(stderr, "vexmoor-sim: the replay matches the recording (%ld frames, %ld checksums)\n",
                         run.frame, run.checksumsCompared);
    }
}

// The exit statuses from the usage text: 2 for a screenshot that could not be written, 1 for a
// divergence, 0 otherwise.
int platformHandBack()
{
    if (run.failed)
        return 2;
    return run.divergedAt ? 1 : 0;
}

std::string platformStoreRoot()
{
    // Empty without --store, which means there is no store.
    return run.store;
}
