// A run of the game killed in the middle of its saves, over and over at varied moments,
// as a flat battery stops it. Whatever the moment, the files left behind must be exactly
// those of some moment between two saves: every file whole, old or new, never half
// written. (That the card itself holds the new bytes before the rename is what the
// flush in every save is for; a kill cannot show that, only where the process stood.)

#include "achievements/exp.h"
#include "localisation/language.h"
#include "persist/atomic_file.h"
#include "persist/settings.h"
#include "persist/statistics.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

// The kills are about the process dying, not the disk: a memory file system, when there
// is one, keeps the flushes from taking most of the time.
struct ScratchDir {
    std::string path;
    ScratchDir()
    {
        struct stat info;
        std::string base = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) &&
                                   ::access("/dev/shm", W_OK) == 0
                               ? "/dev/shm"
                               : "/tmp";
        std::string pattern = base + "/vexmoor-power-cut-XXXXXX";
        path = ::mkdtemp(&pattern[0]) ? pattern : "";
    }
    ~ScratchDir() { removeTree(path); }

    static int removeEntry(const char* entry, const struct stat*, int, struct FTW*)
    {
        return std::remove(entry);
    }
    static void removeTree(const std::string& path)
    {
        if (!path.empty())
            ::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
};

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Every file and directory under a root, by relative path, with the files' bytes.
// Temporaries (names starting with a dot) are counted apart: a kill may leave one.
typedef std::map<std::string, std::string> Tree;

void readTree(const std::string& root, const std::string& prefix, Tree& tree, int& temporaries)
{
    DIR* dir = ::opendir((root + "/" + prefix).c_str());
    if (!dir)
        return;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (name[0] == '.') {
            temporaries++;
            continue;
        }
        std::string relative = prefix + name;
        struct stat info;
        if (::lstat((root + "/" + relative).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            tree[relative + "/"] = "";
            readTree(root, relative + "/", tree, temporaries);
        } else {
            tree[relative] = readWholeFile(root + "/" + relative);
        }
    }
    ::closedir(dir);
}

Tree treeOf(const std::string& root, int* temporaries = nullptr)
{
    Tree tree;
    int count = 0;
    readTree(root, "", tree, count);
    if (temporaries)
        *temporaries = count;
    return tree;
}

// The paths whose bytes differ between two trees, for the messages.
std::string differences(const Tree& a, const Tree& b)
{
    std::string list;
    for (const auto& entry : a) {
        auto other = b.find(entry.first);
        if (other == b.end() || other->second != entry.second)
            list += " " + entry.first;
    }
    for (const auto& entry : b)
        if (!a.count(entry.first))
            list += " " + entry.first;
    return list.empty() ? " none" : list;
}

void placeTree(const std::string& root, const Tree& tree)
{
    ScratchDir::removeTree(root);
    ::mkdir(root.c_str(), 0755);
    for (const auto& entry : tree) {
        if (entry.first.back() == '/')
            ::mkdir((root + "/" + entry.first).c_str(), 0755);
        else
            writeFile(root + "/" + entry.first, entry.second);
    }
}

// The game's working directory (packs, icons, "vexmoor.cfg") and its store, inside one
// root so that one look takes in everything a run may write.
struct Layout {
    std::string root;
    std::string store() const { return root + "/store/"; }
    std::string cwd() const { return root + "/cwd"; }
    std::string icon() const { return root + "/cwd/media/icon.bmp"; }
};

void startGame(const Layout& at)
{
    expReset();
    expSetBaseDirectory(at.store().c_str());
    expRegister("Orlenk", "Vexmoor");
}

// A first run: three achievements, English texts for two, icons, one game lost. The
// title and the game's language are then taken away, so that the next run writes them.
void playFirstRun(const Layout& at)
{
    ::mkdir(at.root.c_str(), 0755);
    ::mkdir(at.store().c_str(), 0755);
    ::mkdir((at.store() + "p1").c_str(), 0755);
    writeFile(at.store() + "activeexp", "p1\n");
    writeFile(at.store() + "p1/exp.cfg", "name=ace\nlang=English\n");
    ::mkdir(at.cwd().c_str(), 0755);
    ::mkdir((at.cwd() + "/media").c_str(), 0755);
    ::mkdir((at.cwd() + "/lang").c_str(), 0755);
    for (const char* name : {"English", "Deutsch", "Francais"})
        writeFile(at.cwd() + "/lang/" + name + ".lng", std::string("@lang ") + name + "\r\n");
    writeFile(at.icon(), iconBytes(10));
    languageDirectory = at.cwd() + "/lang";
    buildLanguageList();

    startGame(at);
    for (int id = 1; id <= 3; id++)
        expDefine(id, 10 * id, 0);
    expSetTexts(1, "One", "The first", "English");
    expSetTexts(2, "Two", "The second", "English");
    for (int id = 1; id <= 3; id++)
        expSetIcon(id, at.icon().c_str());
    expSetGameIcon(at.icon().c_str());
    lifetimeStats = GameStats();
    lifetimeStats.gamesLost = 1;
    saveStatistics();
    selectLanguage(1);
    InDirectory in(at.cwd());
    saveSettings();
    ::unlink((at.store() + "p1/orlenk_vexmoor/exp.title").c_str());
    ::unlink((at.store() + "p1/orlenk_vexmoor/exp.lang").c_str());
    // A new version of the game comes with new icons.
    writeFile(at.icon(), iconBytes(20));
}

// The next run: three more achievements, texts in two languages, the new icons, four
// unlocks, two games lost and the language changed after each, all saved as the game saves
// them. The working directory must be the game's.
void playNextRun(const Layout& at)
{
    startGame(at);
    loadSettings();
    loadStatistics();
    for (int id = 4; id <= 6; id++)
        expDefine(id, 10 * id, id & 1);
    for (int id = 3; id <= 6; id++)
        expSetTexts(id, ("Title " + std::to_string(id)).c_str(), "English text", "English");
    for (int id = 1; id <= 6; id++)
        expSetTexts(id, ("Titel " + std::to_string(id)).c_str(), "Deutscher Text", "Deutsch");
    for (int id = 1; id <= 6; id++)
        expSetIcon(id, at.icon().c_str());
    expSetGameIcon(at.icon().c_str());
    for (int game = 0; game < 2; game++) {
        expUnlock(1 + 2 * game);
        expUnlock(2 + 2 * game);
        lifetimeStats.gamesLost++;
        saveStatistics();
        selectLanguage(game == 0 ? 0 : 2);
        saveSettings();
    }
}

// Filled while the next run is played through once without a kill: the whole tree as it
// stands before each save begins, and at the end.
std::vector<Tree>* recordedMoments = nullptr;
std::string recordedRoot;

int recordMoment(WriteStep step, const std::string&)
{
    if (step == WriteStep::Open)
        recordedMoments->push_back(treeOf(recordedRoot));
    return 0;
}

// In a child: the step of a save (counted over the whole run) at which it dies.
int stepsBeforeDeath = -1;

int dieAtStep(WriteStep, const std::string&)
{
    if (stepsBeforeDeath-- == 0)
        ::raise(SIGKILL);
    return 0;
}

class PowerCut : public ::testing::Test {
protected:
    ScratchDir scratch;
    Layout at{scratch.path + "/game"};
    std::string savedLanguages = languageDirectory;
    GameStats savedLifetime = lifetimeStats;
    Tree before;
    // Every moment between two saves of the next run, in order, and the end.
    std::vector<Tree> moments;

    void SetUp() override
    {
        ASSERT_FALSE(scratch.path.empty());
        playFirstRun(at);
        before = treeOf(at.root);
        recordedMoments = &moments;
        recordedRoot = at.root;
        writeFaultHook = recordMoment;
        {
            InDirectory in(at.cwd());
            playNextRun(at);
        }
        writeFaultHook = nullptr;
        moments.push_back(treeOf(at.root));
        ASSERT_TRUE(moments.front() == before)
            << "written before the first save:" << differences(moments.front(), before);
    }

    void TearDown() override
    {
        writeFaultHook = nullptr;
        expReset();
        lifetimeStats = savedLifetime;
        languageDirectory = savedLanguages;
        buildLanguageList();
        selectLanguage(0);
    }

    // The next run in a process of its own, on the files of the first: it dies at the
    // given step of its saves, or is killed the given time after it began (never, for
    // -1 both). The time its saves took, when asked.
    bool runInChild(int dieAt, long killAfterMicroseconds, long* tookMicroseconds = nullptr)
    {
        placeTree(at.root, before);
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return false;
        pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            ::close(pipeEnds[0]);
            if (::chdir(at.cwd().c_str()) != 0 || ::write(pipeEnds[1], "s", 1) != 1)
                ::_exit(2);
            if (dieAt >= 0) {
                stepsBeforeDeath = dieAt;
                writeFaultHook = dieAtStep;
            }
            playNextRun(at);
            ::_exit(::write(pipeEnds[1], "e", 1) == 1 ? 0 : 2);
        }
        ::close(pipeEnds[1]);
        char byte;
        bool started = ::read(pipeEnds[0], &byte, 1) == 1;
        auto begin = std::chrono::steady_clock::now();
        if (started && killAfterMicroseconds >= 0) {
            struct timespec pause = {killAfterMicroseconds / 1000000,
                                     (killAfterMicroseconds % 1000000) * 1000};
            ::nanosleep(&pause, nullptr);
            ::kill(child, SIGKILL);
        }
        // "e" when the saves are over; the pipe closes when the child is gone.
        bool ended = ::read(pipeEnds[0], &byte, 1) == 1;
        if (tookMicroseconds)
            *tookMicroseconds = (long)std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - begin).count();
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return started && (ended || killed);
    }

    // The moment the files left behind belong to; moments.size() for none.
    size_t momentOf(const Tree& after) const
    {
        size_t moment = 0;
        while (moment < moments.size() && moments[moment] != after)
            moment++;
        return moment;
    }

    // After any death the next start reads what was left and goes on from there.
    void expectANextStart()
    {
        startGame(at);
        EXPECT_EQ(expRegistry.active, 1);
        EXPECT_GE(expRegistry.achievements.size(), 3u);
        expReset();
    }
};

// Every save goes through the same five steps; a death at any of them, before the
// rename, leaves the files exactly as they were before that save began.
TEST_F(PowerCut, DeathAtEveryStepOfEverySaveLeavesTheFilesOfTheMomentBefore)
{
    const int steps = writeStepCount * (int)(moments.size() - 1);
    for (int step = 0; step < steps; step++) {
        SCOPED_TRACE("dead at step " + std::to_string(step));
        ASSERT_TRUE(runInChild(step, -1));
        int temporaries = 0;
        Tree after = treeOf(at.root, &temporaries);
        const Tree& expected = moments[(size_t)(step / writeStepCount)];
        EXPECT_TRUE(after == expected) << "these differ:" << differences(after, expected);
        // From the write on, the temporary is there and holds the new bytes, or some.
        EXPECT_EQ(temporaries, step % writeStepCount == 0 ? 0 : 1);
        expectANextStart();
    }
}

// Killed from outside at any moment, in the middle of a system call as well: the
// files are those of some moment between two saves.
TEST_F(PowerCut, AKillAtARandomMomentLeavesEveryFileWholeOldOrNew)
{
    long runMicroseconds = 0;
    ASSERT_TRUE(runInChild(-1, -1, &runMicroseconds));
    ASSERT_TRUE(treeOf(at.root) == moments.back())
        << "a run left alone ends otherwise than the recorded one:"
        << differences(treeOf(at.root), moments.back());

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> delay(0, runMicroseconds);
    int cutPartWay = 0;
    for (int trial = 0; trial < 200; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(runInChild(-1, delay(random)));
        Tree after = treeOf(at.root);
        size_t moment = momentOf(after);
        ASSERT_LT(moment, moments.size())
            << "the files match no moment between two saves; against the start and the end "
               "these differ:"
            << differences(after, moments.front()) << " /" << differences(after, moments.back());
        cutPartWay += moment > 0 && moment + 1 < moments.size();
        expectANextStart();
    }
    RecordProperty("run_microseconds", (int)runMicroseconds);
    RecordProperty("cut_part_way", cutPartWay);
}

} // namespace
