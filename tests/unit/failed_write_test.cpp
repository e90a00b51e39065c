// Saves that fail: every file the game and its achievement library rewrite, with the
// rewrite failing at each of its steps in turn (a read-only store, a full card, an I/O
// error, a refused rename). The old file must stay as it was, with no temporary left
// beside it, the game must go on with what it holds in memory, and the next save that
// works must bring the file up to date.

#include "achievements/exp.h"
#include "localisation/language.h"
#include "persist/atomic_file.h"
#include "persist/settings.h"
#include "persist/statistics.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>

namespace {

struct FaultCase {
    WriteStep step;
    int error;
    const char* what;
};

const FaultCase faultCases[] = {
    {WriteStep::Open, EROFS, "a read-only store"},
    {WriteStep::Open, ENOSPC, "no room for another file"},
    {WriteStep::Write, ENOSPC, "the card fills up half way through"},
    {WriteStep::Write, EIO, "an I/O error while writing"},
    {WriteStep::Sync, EIO, "an I/O error while flushing to the card"},
    {WriteStep::Close, EIO, "an error reported only at close"},
    {WriteStep::Rename, EACCES, "a rename that is refused"},
};

// One fault at a time: the given step fails for files of the given name while the
// object lives; `hits` counts the writes it made fail.
struct InjectedFault {
    WriteStep step;
    int error;
    std::string fileName;
    int hits = 0;

    static InjectedFault*& current()
    {
        static InjectedFault* fault = nullptr;
        return fault;
    }

    static int hook(WriteStep step, const std::string& path)
    {
        InjectedFault* fault = current();
        if (!fault || step != fault->step)
            return 0;
        size_t slash = path.rfind('/');
        if (path.substr(slash == std::string::npos ? 0 : slash + 1) != fault->fileName)
            return 0;
        fault->hits++;
        return fault->error;
    }

    InjectedFault(const FaultCase& c, const std::string& name)
        : step(c.step), error(c.error), fileName(name)
    {
        current() = this;
        writeFaultHook = hook;
    }

    ~InjectedFault()
    {
        writeFaultHook = nullptr;
        current() = nullptr;
    }
};

std::set<std::string> entries(const std::string& path)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return names;
    while (struct dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

// Temporaries start with a dot; nothing else in the store does.
std::set<std::string> temporaries(const std::string& directory)
{
    std::set<std::string> found;
    for (const std::string& name : entries(directory))
        if (name[0] == '.')
            found.insert(name);
    return found;
}

const std::string& missing = missingFile;

std::string descriptionBytes(std::initializer_list<DescriptionRecord> records)
{
    std::string bytes;
    for (const DescriptionRecord& record : records) {
        unsigned char out[expDescriptionRecordSize];
        expEncodeDescription(record, out);
        bytes.append((const char*)out, sizeof out);
    }
    return bytes;
}

DescriptionRecord description(int32_t id, const char* title, const char* text)
{
    DescriptionRecord record = {};
    record.id = id;
    std::snprintf(record.title, sizeof record.title, "%s", title);
    std::snprintf(record.description, sizeof record.description, "%s", text);
    return record;
}

TEST(FailedWrite, EveryStepLeavesTheOldFileWholeAndNoTemporaryBehind)
{
    const std::string fresh(5000, 'n');
    for (const FaultCase& c : faultCases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("data", "old content");
        {
            InjectedFault fault(c, "data");
            errno = 0;
            EXPECT_FALSE(writeFileAtomically(dir.file("data"), fresh.data(), fresh.size()));
            EXPECT_EQ(errno, c.error) << "the caller learns why";
            EXPECT_EQ(fault.hits, 1) << "the step was reached";
        }
        {
            // A file that was not there is not made.
            InjectedFault fault(c, "new");
            EXPECT_FALSE(writeFileAtomically(dir.file("new"), "content", 7));
        }
        EXPECT_EQ(entries(dir.path), std::set<std::string>{"data"});
        EXPECT_EQ(dir.read("data"), "old content");

        ASSERT_TRUE(writeFileAtomically(dir.file("data"), fresh.data(), fresh.size()));
        EXPECT_EQ(dir.read("data"), fresh);
        EXPECT_EQ(entries(dir.path), std::set<std::string>{"data"});
    }
}

// Copies a directory tree of plain files, as a backup tool would.
void copyTree(const std::string& from, const std::string& to)
{
    ::mkdir(to.c_str(), 0755);
    for (const std::string& name : entries(from)) {
        struct stat info;
        if (::stat((from + "/" + name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            copyTree(from + "/" + name, to + "/" + name);
        } else {
            const std::string bytes = readWholeFile(from + "/" + name);
            FILE* file = std::fopen((to + "/" + name).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
}

// The store, packs and working directory that a few ordinary runs of the game leave:
// three achievements, texts for two of them, an icon for the first and the game's
// icon, one game lost, the second language chosen. Played once; the cases start from
// copies.
const TempDir& playedOnce()
{
    static TempDir dir;
    static bool played = false;
    if (played)
        return dir;
    played = true;
    const std::string root = dir.path + "/store/";
    ::mkdir(root.c_str(), 0755);
    ::mkdir((root + "p1").c_str(), 0755);
    dir.write("store/activeexp", "p1\n");
    dir.write("store/p1/exp.cfg", "name=ace\nlang=English\n");
    ::mkdir(dir.file("cwd").c_str(), 0755);
    ::mkdir(dir.file("media").c_str(), 0755);
    dir.write("media/icon.bmp", iconBytes(10));
    ::mkdir(dir.file("lang").c_str(), 0755);
    for (const char* name : {"English", "Deutsch", "Francais"})
        dir.write(std::string("lang/") + name + ".lng", std::string("@lang ") + name + "\r\n");
    languageDirectory = dir.file("lang");
    buildLanguageList();

    expReset();
    expSetBaseDirectory(root.c_str());
    expRegister("Orlenk", "Vexmoor");
    expDefine(1, 10, 0);
    expDefine(2, 20, 0);
    expDefine(3, 30, 1);
    expSetTexts(1, "One", "The first", "English");
    expSetTexts(2, "Two", "The second", "English");
    expSetIcon(1, dir.file("media/icon.bmp").c_str());
    expSetGameIcon(dir.file("media/icon.bmp").c_str());
    lifetimeStats = GameStats();
    lifetimeStats.gamesLost = 1;
    saveStatistics();
    selectLanguage(1);
    InDirectory in(dir.file("cwd"));
    saveSettings();
    return dir;
}

// The next run of the game on a copy of that: registered, with what it has read.
struct SavedGame {
    std::string savedLanguageDirectory = languageDirectory;
    GameStats savedLifetime = lifetimeStats;
    TempDir dir;
    std::string root = dir.path + "/store/";

    SavedGame()
    {
        copyTree(playedOnce().path, dir.path);
        languageDirectory = dir.file("lang");
        buildLanguageList();
        selectLanguage(1);
        start();
        lifetimeStats = GameStats();
        lifetimeStats.gamesLost = 1;
    }

    ~SavedGame()
    {
        expReset();
        lifetimeStats = savedLifetime;
        languageDirectory = savedLanguageDirectory;
        buildLanguageList();
        selectLanguage(0);
    }

    std::string game() const { return root + "p1/orlenk_vexmoor/"; }
    std::string cwd() const { return dir.file("cwd"); }
    std::string icon() const { return dir.file("media/icon.bmp"); }

    // A fresh start of the game against the same store.
    int start()
    {
        expReset();
        expSetBaseDirectory(root.c_str());
        return expRegister("Orlenk", "Vexmoor");
    }
};

// What the game does to one file: the state before, the change whose save fails, what
// the game must still hold then, the next save, and the bytes the file has after it.
struct SaveKind {
    const char* name;
    std::function<std::string(SavedGame&)> path;
    std::function<void(SavedGame&)> before;
    std::function<void(SavedGame&)> change;
    std::function<void()> inMemory;
    std::function<void(SavedGame&)> saveAgain;
    std::string expected;
};

GameStats statsWithLosses(int32_t losses)
{
    GameStats stats = GameStats();
    stats.gamesLost = losses;
    return stats;
}

std::string statsBytes(const GameStats& stats)
{
    unsigned char bytes[statsFileSize];
    encodeStats(stats, bytes);
    return std::string((const char*)bytes, statsFileSize);
}

TEST(FailedSaves, EachFileKeepsItsOldContentAndTheNextSaveBringsItUpToDate)
{
    auto nothing = [](SavedGame&) {};
    auto inGame = [](const char* name) {
        return [name](SavedGame& g) { return g.game() + name; };
    };
    const SaveKind kinds[] = {
        {"exp.dat", inGame("exp.dat"), nothing,
         [](SavedGame&) { expUnlock(1); },
         [] { EXPECT_EQ(expIsUnlocked(1), 1); },
         [](SavedGame&) { expUnlock(2); },
         int32Bytes({1, 10, 0, 1, 2, 20, 0, 1, 3, 30, 1, 0})},
        {"exp.summary", inGame("exp.summary"), nothing,
         [](SavedGame&) { expUnlock(1); },
         [] {
             EXPECT_EQ(expRegistry.unlockedCount, 1);
             EXPECT_EQ(expRegistry.earnedPoints, 10);
         },
         [](SavedGame&) { expUnlock(2); },
         int32Bytes({2, 3, 30, 60, 2})},
        {"exp.desc.English", inGame("exp.desc.English"), nothing,
         [](SavedGame&) { EXPECT_EQ(expSetTexts(3, "Three", "The third", "English"), 1); },
         [] { EXPECT_STREQ(expTitle(3), "Three"); },
         [](SavedGame&) { EXPECT_EQ(expSetTexts(4, "Four", "The fourth", "English"), 1); },
         descriptionBytes({description(1, "One", "The first"),
                           description(2, "Two", "The second"),
                           description(3, "Three", "The third"),
                           description(4, "Four", "The fourth")})},
        // The game's language is written with the first new texts of a run that has
        // none for it yet.
        {"exp.lang", inGame("exp.lang"),
         [](SavedGame& g) {
             ::unlink((g.game() + "exp.lang").c_str());
             ASSERT_EQ(g.start(), 2);
         },
         [](SavedGame&) { EXPECT_EQ(expSetTexts(3, "Three", "The third", "English"), 1); },
         [] { EXPECT_EQ(expRegistry.gameLanguage, "English"); },
         [](SavedGame& g) {
             ASSERT_EQ(g.start(), 2);
             EXPECT_EQ(expSetTexts(4, "Four", "The fourth", "English"), 1);
         },
         "English"},
        // The title is written by a start that finds none.
        {"exp.title", inGame("exp.title"),
         [](SavedGame& g) { ::unlink((g.game() + "exp.title").c_str()); },
         [](SavedGame& g) { EXPECT_EQ(g.start(), 2); },
         [] {
             EXPECT_EQ(expRegistry.active, 1);
             EXPECT_EQ(expPoints(3), 30);
         },
         [](SavedGame& g) { EXPECT_EQ(g.start(), 2); },
         "title=Vexmoor\r\nauthor=Orlenk\r\n"},
        // Icons are copied again on every call: a new version of the game brings new ones.
        {"001", inGame("001"),
         [](SavedGame& g) { g.dir.write("media/icon.bmp", iconBytes(20)); },
         [](SavedGame& g) { expSetIcon(1, g.icon().c_str()); },
         nullptr,
         [](SavedGame& g) { EXPECT_EQ(expSetIcon(1, g.icon().c_str()), 1); },
         iconBytes(20)},
        {"exp.icon", inGame("exp.icon"),
         [](SavedGame& g) { g.dir.write("media/icon.bmp", iconBytes(30)); },
         [](SavedGame& g) { expSetGameIcon(g.icon().c_str()); },
         nullptr,
         [](SavedGame& g) { EXPECT_EQ(expSetGameIcon(g.icon().c_str()), 1); },
         iconBytes(30)},
        {"stats.dat", inGame("/saves/stats.dat"), nothing,
         [](SavedGame&) {
             lifetimeStats.gamesLost = 2;
             saveStatistics();
         },
         [] { EXPECT_EQ(lifetimeStats.gamesLost, 2); },
         [](SavedGame&) {
             lifetimeStats.gamesLost++;
             saveStatistics();
         },
         statsBytes(statsWithLosses(3))},
        {"vexmoor.cfg", [](SavedGame& g) { return g.cwd() + "/vexmoor.cfg"; }, nothing,
         [](SavedGame& g) {
             selectLanguage(2);
             InDirectory in(g.cwd());
             saveSettings();
         },
         [] { EXPECT_EQ(currentLanguage(), 2); },
         [](SavedGame& g) {
             InDirectory in(g.cwd());
             saveSettings();
         },
         "lang=2\r\n"},
    };

    for (const SaveKind& kind : kinds) {
        for (const FaultCase& c : faultCases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            SavedGame g;
            kind.before(g);
            const std::string path = kind.path(g);
            const std::string directory = path.substr(0, path.rfind('/'));
            const std::string old = readWholeFile(path);
            {
                InjectedFault fault(c, path.substr(path.rfind('/') + 1));
                kind.change(g);
                EXPECT_GE(fault.hits, 1) << "the save was tried";
            }
            EXPECT_EQ(readWholeFile(path), old);
            EXPECT_TRUE(temporaries(directory).empty());
            if (kind.inMemory)
                kind.inMemory();

            kind.saveAgain(g);
            EXPECT_EQ(readWholeFile(path), kind.expected);
            EXPECT_TRUE(temporaries(directory).empty());
        }
    }
}

} // namespace
