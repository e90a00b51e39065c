// The achievement library on temporary store trees: registration, definitions, texts,
// icons, unlocking, the files' exact bytes, and damaged or hostile stores.

#include "achievements/exp.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

// A failed stat, such as for a missing path, gives false, so a missing path and a regular file
// both count as not a directory.
bool isDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for any entry that stat can reach, files and directories alike; the tests use it to show
// that no game directory was made.
bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Binary mode keeps "\r\n" and zero bytes exactly as given, and an existing file is truncated. A
// failed ASSERT here returns only from this helper, not from the calling test.
void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A BMP whose header says width x height; the pixel bytes follow the header as given.
std::string bmpBytes(int32_t width, int32_t height, unsigned char fill)
{
    // Header fields are "BM", file size 0, reserved 0, pixel offset 54, then the info header size
    // 40, width and height; with the 28 bytes added below, the header is 2 + 12 + 12 + 4 + 24 = 54
    // bytes, matching the offset.
    std::string header = "BM" + int32Bytes({0}) + int32Bytes({0}) + int32Bytes({54}) +
                         int32Bytes({40, width, height});
    // The two 16-bit fields are one colour plane and 24 bits per pixel. The 64 fill bytes that
    // follow do not depend on width and height, so only the header's stated size matters to the
    // checks.
    header += std::string("\x01\x00\x18\x00", 4);
    header += int32Bytes({0, 0, 0, 0, 0, 0});
    return header + std::string(64, (char)fill);
}

// Every file below a directory, as paths relative to it.
void listTree(const std::string& root, const std::string& prefix, std::set<std::string>& out)
{
    // The prefix is empty at the top and ends with "/" below it. A directory that cannot be opened
    // adds nothing and raises no failure.
    DIR* dir = ::opendir((root + prefix).c_str());
    if (!dir)
        return;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // Directories are listed as well as their contents, so a profile gives both "p1" and
        // "p1/exp.cfg", as the refused-registration test expects.
        out.insert(prefix + name);
        if (isDirectory(root + prefix + name))
            listTree(root, prefix + name + "/", out);
    }
    ::closedir(dir);
}

// Holds one notice as the callback received it. Null texts are stored as empty strings, because
// building a std::string from a null pointer is undefined.
struct Captured {
    int id;
    int points;
    std::string title;
    std::string description;
};
// A global, because the callback is a plain function with no context argument. SetUp clears it,
// but a restart within a test does not, so notices pile up across runs.
std::vector<Captured> captured;

void captureNotice(int id, int points, const char* title, const char* description)
{
    captured.push_back({id, points, title ? title : "", description ? description : ""});
}

// Each test gets a new temporary store, and the library's global registry is reset before and
// after, so no state passes from one test to the next.
class ExpStore : public ::testing::Test {
protected:
    TempDir dir;
    std::string root;

    void SetUp() override
    {
        expReset();
        captured.clear();
        // The trailing slash matters, because every store path below is built by plain
        // concatenation, such as root + "activeexp".
        root = dir.path + "/store/";
        ::mkdir(root.c_str(), 0755);
        expSetBaseDirectory(root.c_str());
    }

    void TearDown() override
    {
        expReset();
    }

    // Writes the activeexp pointer, naming the profile with a CR LF ending, and the profile's
    // exp.cfg; registration reads both.
    void makeProfile(const std::string& name, const std::string& config)
    {
        ::mkdir((root + name).c_str(), 0755);
        writeFile(root + "activeexp", name + "\r\n");
        writeFile(root + name + "/exp.cfg", config);
    }

    std::string game() const
    {
        // The directory name joins the profile with the keys of author and title: "Orlenk" and
        // "Vexmoor" give "orlenk_vexmoor".
        return root + "p1/orlenk_vexmoor/";
    }

    // A fresh run of the game against the same card.
    int restart()
    {
        // The base directory is set again after the reset, as in SetUp. The tests show that
        // registration returns 2 when stored definitions are read back, 1 for a store with none,
        // and 0 when it is refused.
        expReset();
        expSetBaseDirectory(root.c_str());
        return expRegister("Orlenk", "Vexmoor");
    }
};

TEST(ExpKeys, MakeKeyDropsSpacesAndControlBytesAndLowersAsciiLetters)
{
    struct Case { const char* name; std::string key; };
    const Case cases[] = {
        {"Orlenk", "orlenk"},
        {" Vex\tMOOR\r\n", "vexmoor"},
        {"A-Z_09", "a-z_09"},
        {"\xC4gir", "\xC4gir"}, // bytes from 0x80 are kept as they are
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(makeKey(c.name), c.key) << c.name;
    EXPECT_EQ(makeKey(nullptr), "");
}

TEST_F(ExpStore, FirstRegistrationBuildsTheGameDirectory)
{
    makeProfile("p1", "name=ace\r\nlang=English\r\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);

    EXPECT_EQ(expRegistry.gameDirectory, game());
    EXPECT_EQ(std::string(expSavesDirectory()), game() + "/saves/");
    EXPECT_TRUE(isDirectory(game() + "/saves/"));
    EXPECT_EQ(readWholeFile(game() + "exp.title"), "title=Vexmoor\r\nauthor=Orlenk\r\n");
    // The summary is five ints: unlocked count, defined count, earned points, available points and
    // run count. A first registration makes it {0,0,0,0,1}.
    EXPECT_EQ(readWholeFile(game() + "exp.summary"), int32Bytes({0, 0, 0, 0, 1}));
    EXPECT_EQ(readWholeFile(root + "p1/update"), "");
    // exp.dat is written only once something is defined.
    EXPECT_FALSE(exists(game() + "exp.dat"));
    EXPECT_EQ(std::string(expPlayerName()), "ace");
    EXPECT_EQ(std::string(expPreferredLanguage()), "English");

    EXPECT_EQ(expDefine(7, 20, 0), 1);
    EXPECT_EQ(expDefine(1, 10, 1), 1);
    // Each record is four ints: id, points, the third expDefine argument and the unlocked flag.
    // Records keep the order of definition, not of id, so 7 comes before 1.
    EXPECT_EQ(readWholeFile(game() + "exp.dat"), int32Bytes({7, 20, 0, 0, 1, 10, 1, 0}));
    // The available points are 20 + 10 = 30, and the defined count is 2.
    EXPECT_EQ(readWholeFile(game() + "exp.summary"), int32Bytes({0, 2, 0, 30, 1}));
    // Ordinary directory permissions, as far as the umask lets them through.
    mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info;
    ASSERT_EQ(::stat(game().c_str(), &info), 0);
    // With a umask of 022 this expects 0755; with 077 it expects 0700.
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
}

// Ids must lie in 1..50, and the total of defined points may not pass 1000. Trace: 990 is
// accepted, 990 + 11 = 1001 is refused, 990 + 10 = 1000 is accepted, and after that even 1 point
// is refused. Defining id 1 again is refused even with fewer points.
TEST_F(ExpStore, DefinitionsAreRefusedOutsideTheRulesAndCappedAtAThousandPoints)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    struct Case { int id, points, result; const char* why; };
    const Case cases[] = {
        {0, 10, 0, "id below 1"},
        {51, 10, 0, "id above 50"},
        {1, 990, 1, "990 of 1000"},
        {1, 5, 0, "id defined already"},
        {2, 11, 0, "1001 would pass the cap"},
        {2, 10, 1, "exactly 1000"},
        {3, 1, 0, "the cap is reached"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expDefine(c.id, c.points, 0), c.result) << c.why;
    EXPECT_EQ(expRegistry.availablePoints, 1000);
    EXPECT_EQ(expRegistry.definedCount, 2);
}

TEST_F(ExpStore, SecondStartKeepsDefinitionsAndUnlockedStates)
{
    makeProfile("p1", "name=ace\nlang=English\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    expDefine(1, 10, 1);
    expDefine(2, 20, 1);
    expSetTexts(1, "One", "First", "English");
    expUnlock(2);

    // The 2 shows that the definitions in exp.dat were read back.
    ASSERT_EQ(restart(), 2);
    // A redefinition after the restart is refused and the stored value stays, so id 1 keeps 10
    // points, not 99.
    EXPECT_EQ(expDefine(1, 99, 0), 0);
    EXPECT_EQ(expDefine(2, 99, 0), 0);
    EXPECT_EQ(expPoints(1), 10);
    EXPECT_EQ(expIsUnlocked(1), 0);
    EXPECT_EQ(expIsUnlocked(2), 1);
    EXPECT_STREQ(expTitle(1), "One");
    // One unlocked (id 2, worth 20), two defined, 30 available, second run.
    EXPECT_EQ(readWholeFile(game() + "exp.summary"), int32Bytes({1, 2, 20, 30, 2}));
}

TEST_F(ExpStore, AnUnlockChangesExactlyItsRecordAndTheSummary)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    expDefine(3, 10, 0);
    expDefine(7, 20, 0);
    expDefine(9, 15, 1);
    std::string before = readWholeFile(game() + "exp.dat");
    std::string summaryBefore = readWholeFile(game() + "exp.summary");
    // Three definitions of four 4-byte ints make 48 bytes.
    ASSERT_EQ(before.size(), 48u);

    expUnlock(7);
    std::string expected = before;
    // Id 7 was defined second, so its record fills bytes 16..31; only its last field goes from 0
    // to 1.
    expected.replace(16, 16, int32Bytes({7, 20, 0, 1}));
    EXPECT_EQ(readWholeFile(game() + "exp.dat"), expected);
    // 10 + 20 + 15 = 45 available before the unlock.
    EXPECT_EQ(summaryBefore, int32Bytes({0, 3, 0, 45, 1}));
    EXPECT_EQ(readWholeFile(game() + "exp.summary"), int32Bytes({1, 3, 20, 45, 1}));

    // A repeat, an unknown id and an id out of range change nothing.
    expUnlock(7);
    // A repeated unlock must not add id 7's 20 points a second time, and id 5 was never defined.
    expUnlock(5);
    expUnlock(51);
    EXPECT_EQ(readWholeFile(game() + "exp.dat"), expected);
    EXPECT_EQ(readWholeFile(game() + "exp.summary"), int32Bytes({1, 3, 20, 45, 1}));
}

// Without expRegister there is no game directory, so define and unlock do nothing and create
// nothing.
TEST_F(ExpStore, UnlockBeforeRegistrationDoesNothing)
{
    makeProfile("p1", "name=ace\n");
    expDefine(1, 10, 0);
    expUnlock(1);
    EXPECT_EQ(expIsUnlocked(1), 0);
    EXPECT_FALSE(exists(game()));
}

// A description record is 128 bytes: a plain 4-byte id, 122 text bytes that hold the title and
// then the description, XOR-masked, and two plain zero bytes.
TEST_F(ExpStore, DescriptionRecordsAreMaskedExceptIdAndPadding)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    ASSERT_EQ(expSetTexts(3, "Hi", nullptr, "English"), 1);

    std::string bytes = readWholeFile(game() + "exp.desc.English");
    ASSERT_EQ(bytes.size(), 128u);
    std::string expected = int32Bytes({3});
    std::string plain = "Hi" + std::string(120, '\0');
    for (char c : plain)
        expected.push_back((char)(c ^ expMaskByte));
    expected += std::string(2, '\0');
    EXPECT_EQ(bytes, expected);
    // The records in memory stay plain after the write.
    EXPECT_STREQ(expTitle(3), "Hi");

    // Unmasking is the same step: reading back gives the texts.
    std::vector<DescriptionRecord> records;
    // The same XOR applied again undoes the mask, which is why reading back gives the plain texts.
    ASSERT_TRUE(expReadDescriptionFile(game() + "exp.desc.English", records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 3);
    EXPECT_STREQ(records[0].title, "Hi");
    // A null description is stored and read back as an empty string.
    EXPECT_STREQ(records[0].description, "");
}

TEST_F(ExpStore, TextsAreCutToTheirFieldsAndNeverReplaced)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    std::string title30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    std::string description120(120, 'd');
    // 30 title characters are cut to 20, and 120 description characters to 100.
    ASSERT_EQ(expSetTexts(4, title30.c_str(), description120.c_str(), "English"), 1);
    EXPECT_EQ(std::string(expTitle(4)), title30.substr(0, 20));
    EXPECT_EQ(std::string(expDescription(4)), description120.substr(0, 100));
    // Texts for an id and language that already has them are refused with 0, and the old texts
    // stay.
    EXPECT_EQ(expSetTexts(4, "Other", "Other", "English"), 0);
    EXPECT_EQ(std::string(expTitle(4)), title30.substr(0, 20));

    // The first language the game gives texts in becomes its default, once.
    EXPECT_EQ(readWholeFile(game() + "exp.lang"), "English");
    // The refusal is per language, so German texts for id 4 are accepted, but they do not replace
    // English as the default in exp.lang.
    EXPECT_EQ(expSetTexts(4, "Vier", "", "Deutsch"), 1);
    EXPECT_EQ(readWholeFile(game() + "exp.lang"), "English");
    // No language at all means the default file.
    EXPECT_EQ(expSetTexts(5, "Five", "", nullptr), 1);
    // 128 bytes is exactly one record.
    EXPECT_EQ(readWholeFile(game() + "exp.desc.default").size(), 128u);
}

TEST_F(ExpStore, LanguageNamesThatWouldLeaveTheGameDirectoryAreRefused)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    std::set<std::string> before;
    listTree(dir.path + "/", "", before);
    // Path separators, "." and ".." are refused.
    for (const char* bad : {"../../x", "a/b", ".", "..", "/"}) {
        EXPECT_EQ(expSetTexts(1, "T", "D", bad), 0) << bad;
    }
    std::set<std::string> after;
    listTree(dir.path + "/", "", after);
    // The snapshot covers the whole temporary directory, so a file created anywhere, inside or
    // outside the store, would show up.
    EXPECT_EQ(before, after);
    // A refused language is not taken as the game's default either.
    EXPECT_EQ(expRegistry.gameLanguage, "");
}

TEST_F(ExpStore, NoticesComeInTheProfilesLanguageWhateverTheGameUses)
{
    makeProfile("p1", "name=ace\nlang=Deutsch\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    expDefine(1, 10, 1);
    expDefine(2, 20, 1);
    expSetTexts(1, "Fallen", "Once", "English");
    expSetTexts(2, "Fallen2", "Twice", "English");
    expSetTexts(1, "Gefallen", "Einmal", "Deutsch");
    expSetTexts(2, "Gefallen2", "Zweimal", "Deutsch");
    // The game's own menus last asked for English.
    expSetTexts(1, "x", "x", "English");
    // Setting the callback at once sends a login notice with id 0, "Login... " followed by the
    // player name, and an empty description.
    expSetNotifyCallback(captureNotice);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(captured[0].title, "Login... ace");
    EXPECT_EQ(captured[0].id, 0);
    EXPECT_EQ(captured[0].description, "");

    expUnlock(1);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[1].id, 1);
    EXPECT_EQ(captured[1].points, 10);
    // The notice uses the profile's Deutsch texts, although English was the last language the game
    // wrote.
    EXPECT_EQ(captured[1].title, "Gefallen");
    EXPECT_EQ(captured[1].description, "Einmal");

    // A profile language the game has no texts in: the game's default language.
    writeFile(root + "p1/exp.cfg", "name=ace\nlang=Klingon\n");
    ASSERT_EQ(restart(), 2);
    EXPECT_EQ(std::string(expPreferredLanguage()), "English");
    expSetNotifyCallback(captureNotice);
    expUnlock(2);
    // Four notices: the two from the first run plus a new login notice and an unlock notice, since
    // captured is not cleared by a restart.
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_EQ(captured[3].title, "Fallen2");
}

TEST_F(ExpStore, AnUnlockWithoutTextsIsStoredButShowsNothing)
{
    makeProfile("p1", "lang=English\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    expDefine(6, 25, 0);
    expSetNotifyCallback(captureNotice);
    // The profile has no name= line, so the login notice is left out.
    EXPECT_TRUE(captured.empty()); // no player name, no login notice
    expUnlock(6);
    EXPECT_TRUE(captured.empty());
    // The unlock is stored even though no notice could be shown for it.
    EXPECT_EQ(expIsUnlocked(6), 1);
}

TEST_F(ExpStore, IconsWithOneSideOf24PixelsAreCopiedByteForByte)
{
    makeProfile("p1", "name=ace\n");
    ASSERT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    struct Case { int id; int32_t width, height; int result; const char* name; };
    // The icon file is named by its id as three digits. 24x30 and 30x24 pass with one side of 24;
    // 32x32 fails, and so does id 51 even at 24x24.
    const Case cases[] = {
        {5, 24, 24, 1, "005"},
        {12, 24, 30, 1, "012"},
        {50, 30, 24, 1, "050"},
        {6, 32, 32, 0, "006"},
        {51, 24, 24, 0, "051"},
    };
    for (const Case& c : cases) {
        std::string source = dir.file("icon" + std::to_string(c.id) + ".bmp");
        std::string bytes = bmpBytes(c.width, c.height, (unsigned char)c.id);
        writeFile(source, bytes);
        EXPECT_EQ(expSetIcon(c.id, source.c_str()), c.result) << c.name;
        // A refused icon leaves no file, which readWholeFile reports as "<missing>".
        EXPECT_EQ(readWholeFile(game() + c.name), c.result ? bytes : "<missing>") << c.name;
    }
    EXPECT_EQ(expSetIcon(7, dir.file("nothing.bmp").c_str()), 0);
    EXPECT_EQ(expSetIcon(7, nullptr), 0);
    // A null game icon returns 1, unlike a null achievement icon.
    EXPECT_EQ(expSetGameIcon(nullptr), 1);
    std::string icon = bmpBytes(24, 24, 0x77);
    writeFile(dir.file("game.bmp"), icon);
    EXPECT_EQ(expSetGameIcon(dir.file("game.bmp").c_str()), 1);
    EXPECT_EQ(readWholeFile(game() + "exp.icon"), icon);
    // A file too short to hold the size counts as 0 by 0.
    writeFile(dir.file("short.bmp"), "BM\x10");
    EXPECT_EQ(expSetGameIcon(dir.file("short.bmp").c_str()), 0);
}

TEST_F(ExpStore, AuthorsAndTitlesThatMakeNoKeyAreRefused)
{
    makeProfile("p1", "name=ace\n");
    // "   " and "\t\r\n" give empty keys, and a null author is refused the same way.
    EXPECT_EQ(expRegister("   ", "Vexmoor"), 0);
    EXPECT_EQ(expRegister("Orlenk", "\t\r\n"), 0);
    EXPECT_EQ(expRegister(nullptr, "Vexmoor"), 0);
    EXPECT_EQ(expRegister("../..", "x"), 0);
    EXPECT_EQ(expRegistry.active, 0);
    std::set<std::string> tree;
    listTree(root, "", tree);
    // Only what makeProfile wrote is there: no update file and no game directory.
    EXPECT_EQ(tree, (std::set<std::string>{"activeexp", "p1", "p1/exp.cfg"}));
}

// Damaged, odd or hostile stores: what registration gives, and that nothing is written
// outside the store root whatever the store holds.
TEST_F(ExpStore, DamagedStoresAreReadSafely)
{
    // Just over 10 MiB of 0x7f bytes. Any four of them read as the int 0x7f7f7f7f in either byte
    // order, an id far above 50, so every record in this junk is skipped.
    const std::string bigJunk(10 * 1024 * 1024 + 5, '\x7f');
    // build prepares the store, result is what expRegister must return, and check, if set, runs
    // right after with the game directory path.
    struct Case {
        const char* name;
        std::function<void(const std::string& root)> build;
        int result;
        std::function<void(const std::string& game)> check;
    };
    auto profile = [](const std::string& r, const std::string& pointer, const std::string& config) {
        ::mkdir((r + "p1").c_str(), 0755);
        writeFile(r + "activeexp", pointer);
        writeFile(r + "p1/exp.cfg", config);
    };
    auto gameFile = [](const std::string& r, const std::string& name, const std::string& bytes) {
        ::mkdir((r + "p1/orlenk_vexmoor").c_str(), 0755);
        writeFile(r + "p1/orlenk_vexmoor/" + name, bytes);
    };
    // The pointer must name a plain directory: climbing out, "." and "..", and a 1500-byte line
    // are all refused. Only one CR before the LF is dropped, so "p1\r\r\n" names "p1\r", which
    // does not exist.
    const Case cases[] = {
        {"no activeexp", [](const std::string&) {}, 0, nullptr},
        {"activeexp is a directory", [](const std::string& r) { ::mkdir((r + "activeexp").c_str(), 0755); }, 0, nullptr},
        {"pointer climbs out", [&](const std::string& r) { profile(r, "../p1\n", "name=ace\n"); }, 0, nullptr},
        {"pointer is ..", [&](const std::string& r) { profile(r, "..\r\n", "name=ace\n"); }, 0, nullptr},
        {"pointer is .", [&](const std::string& r) { profile(r, ".", "name=ace\n"); }, 0, nullptr},
        {"pointer line too long", [&](const std::string& r) { profile(r, std::string(1500, 'p') + "\n", ""); }, 0, nullptr},
        {"pointer with CR LF", [&](const std::string& r) { profile(r, "p1\r\n", "name=ace\n"); }, 1,
         [](const std::string&) { EXPECT_EQ(expRegistry.profileDirectory.substr(expRegistry.profileDirectory.size() - 3), "p1/"); }},
        {"pointer with only one CR dropped", [&](const std::string& r) { profile(r, "p1\r\r\n", "name=ace\n"); }, 0, nullptr},
        {"empty pointer: the root is the profile", [](const std::string& r) {
             // An empty pointer makes the store root itself the profile, so exp.cfg is read from
             // the root.
             writeFile(r + "activeexp", "");
             writeFile(r + "exp.cfg", "name=root\n");
         }, 1, [](const std::string&) { EXPECT_EQ(std::string(expPlayerName()), "root"); }},
        {"no exp.cfg", [&](const std::string& r) { profile(r, "p1\n", ""); ::unlink((r + "p1/exp.cfg").c_str()); }, 0, nullptr},
        {"exp.cfg is a directory", [&](const std::string& r) {
             profile(r, "p1\n", "");
             ::unlink((r + "p1/exp.cfg").c_str());
             ::mkdir((r + "p1/exp.cfg").c_str(), 0755);
         }, 0, nullptr},
        {"exp.cfg with CR LF, tabs and odd lines", [&](const std::string& r) {
             // "junk" and "lang" have no "=", and "=name=bob" has an empty key, so all three are
             // skipped; the spaces and tab after "ace" are trimmed.
             profile(r, "p1\n", "junk\r\n=name=bob\r\nname=ace \t\r\nlang\r\nlang=Deutsch\r\n");
         }, 1, [](const std::string&) {
             EXPECT_EQ(std::string(expPlayerName()), "ace");
             EXPECT_EQ(std::string(expPreferredLanguage()), "Deutsch");
         }},
        {"exp.cfg line too long ends the reading", [&](const std::string& r) {
             // A 1024-byte line ends the reading, so the later name=bob is never seen while
             // name=ace stays.
             profile(r, "p1\n", "name=ace\n" + std::string(1024, 'x') + "\nname=bob\n");
         }, 1, [](const std::string&) { EXPECT_EQ(std::string(expPlayerName()), "ace"); }},
        {"exp.cfg line of 1023 bytes is read", [&](const std::string& r) {
             // 5 + 1018 = 1023 bytes is still read in full, which puts the line limit between 1023
             // and 1024 bytes.
             profile(r, "p1\n", "name=" + std::string(1018, 'n') + "\n");
         }, 1, [](const std::string&) { EXPECT_EQ(std::string(expPlayerName()).size(), 1018u); }},
        {"exp.summary of 3 bytes", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // Three bytes do not hold even one int, so the summary starts again from zero.
             gameFile(r, "exp.summary", "\x05\x05\x05");
         }, 1, [](const std::string& g) { EXPECT_EQ(readWholeFile(g + "exp.summary"), int32Bytes({0, 0, 0, 0, 1})); }},
        {"exp.summary of 10 bytes", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // The two whole ints, 4 and 9, are kept; the fields the file is too short to hold
             // count as zero, and the run count becomes 1.
             gameFile(r, "exp.summary", int32Bytes({4, 9}) + "\x01\x01");
         }, 1, [](const std::string& g) { EXPECT_EQ(readWholeFile(g + "exp.summary"), int32Bytes({4, 9, 0, 0, 1})); }},
        {"exp.dat with a partial last record", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // The three trailing bytes are not a whole record and are dropped, leaving 2 records.
             gameFile(r, "exp.dat", int32Bytes({1, 10, 1, 1, 2, 20, 0, 0}) + "\x03\x00\x00");
         }, 2, [](const std::string&) {
             EXPECT_EQ(expRegistry.achievements.size(), 2u);
             EXPECT_EQ(expIsUnlocked(1), 1);
         }},
        {"exp.dat of 10 MB with junk, repeats and wild ids", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // The second id-4 record is a repeat and is skipped, so the first keeps 15 points and
             // its unlock; ids -3 and 51 are out of range.
             std::string records = int32Bytes({4, 15, 0, 1, 4, 99, 0, 0, -3, 1, 1, 1, 51, 1, 1, 1});
             gameFile(r, "exp.dat", records + bigJunk);
         }, 2, [](const std::string&) {
             ASSERT_EQ(expRegistry.achievements.size(), 1u);
             EXPECT_EQ(expPoints(4), 15);
             EXPECT_EQ(expIsUnlocked(4), 1);
         }},
        {"exp.dat is a directory", [&](const std::string& r) {
             // No definitions could be read, so the result is 1.
             profile(r, "p1\n", "name=ace\n");
             ::mkdir((r + "p1/orlenk_vexmoor").c_str(), 0755);
             ::mkdir((r + "p1/orlenk_vexmoor/exp.dat").c_str(), 0755);
         }, 1, [](const std::string& g) {
             // The registry still works in memory when the file cannot be written.
             EXPECT_EQ(expDefine(1, 10, 0), 1);
             expUnlock(1);
             EXPECT_EQ(expIsUnlocked(1), 1);
             // The directory is left as it was.
             EXPECT_TRUE(isDirectory(g + "exp.dat"));
         }},
        {"exp.summary is a directory", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             ::mkdir((r + "p1/orlenk_vexmoor").c_str(), 0755);
             ::mkdir((r + "p1/orlenk_vexmoor/exp.summary").c_str(), 0755);
         }, 1, [](const std::string&) { EXPECT_EQ(expRegistry.runCount, 1); }},
        {"description records filled to the end", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\nlang=English\n");
             gameFile(r, "exp.dat", int32Bytes({1, 10, 0, 0}));
             // Every text byte is 'A' once unmasked: no zero anywhere in either field.
             std::string record = int32Bytes({1}) + std::string(122, (char)('A' ^ expMaskByte)) + "zz";
             // One whole record, then the first 100 bytes of a second one, which is incomplete and
             // dropped.
             gameFile(r, "exp.desc.English", record + record.substr(0, 100));
         }, 2, [](const std::string&) {
             ASSERT_EQ(expRegistry.descriptions.size(), 1u);
             // Even with no zero byte in either field, the texts are cut to 20 and 100 characters.
             EXPECT_EQ(std::string(expTitle(1)), std::string(20, 'A'));
             EXPECT_EQ(std::string(expDescription(1)), std::string(100, 'A'));
         }},
        {"profile language climbing out", [&](const std::string& r) {
             // A profile language with path parts is not used, and the fallback comes from
             // exp.lang.
             profile(r, "p1\n", "name=ace\nlang=../../../etc\n");
             gameFile(r, "exp.dat", int32Bytes({1, 10, 0, 0}));
             gameFile(r, "exp.lang", "English");
         }, 2, [](const std::string&) { EXPECT_EQ(std::string(expPreferredLanguage()), "English"); }},
        {"game language file with a long line", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // 5000 bytes with no line end is too long to read, so no game language is set.
             gameFile(r, "exp.lang", std::string(5000, 'L'));
         }, 1, [](const std::string&) { EXPECT_EQ(expRegistry.gameLanguage, ""); }},
        {"game directory is a file", [&](const std::string& r) {
             profile(r, "p1\n", "name=ace\n");
             // The game directory cannot be created over a file, yet registration gives 1 and the
             // calls below still succeed in memory.
             writeFile(r + "p1/orlenk_vexmoor", "not a directory");
         }, 1, [](const std::string&) {
             EXPECT_EQ(expDefine(1, 10, 0), 1);
             EXPECT_EQ(expSetTexts(1, "T", "D", "English"), 1);
         }},
    };

    // Each case gets its own scratch tree with the store and a working directory side by side, so
    // a write through a relative path or a climbing path lands where the snapshot sees it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir scratch;
        std::string store = scratch.path + "/store/";
        std::string cwd = scratch.path + "/cwd";
        ::mkdir(store.c_str(), 0755);
        ::mkdir(cwd.c_str(), 0755);
        // The case is built before the snapshot, so its own files count as already there.
        c.build(store);
        std::set<std::string> outsideBefore;
        listTree(scratch.path + "/", "", outsideBefore);

        int result;
        {
            InDirectory in(cwd);
            expReset();
            expSetBaseDirectory(store.c_str());
            result = expRegister("Orlenk", "Vexmoor");
            EXPECT_EQ(result, c.result);
            if (c.check)
                c.check(store + "p1/orlenk_vexmoor/");
            // Whatever state registration left, these follow-up calls must not write outside the
            // store either.
            expDefine(20, 10, 0);
            expSetTexts(20, "T", "D", "English");
            expUnlock(20);
            expSetNotifyCallback(captureNotice);
        }

        std::set<std::string> after;
        listTree(scratch.path + "/", "", after);
        for (const std::string& path : after) {
            // Anything not under "store/" must already have been there before registration.
            if (path.compare(0, 6, "store/") != 0) {
                EXPECT_TRUE(outsideBefore.count(path)) << "written outside the store: " << path;
            }
        }
        if (result == 0) {
            // After a refusal nothing may change anywhere, the store included.
            EXPECT_EQ(after, outsideBefore) << "a refused registration wrote something";
        }
        expReset();
    }
}

TEST_F(ExpStore, AReadOnlyStoreLeavesTheRegistryWorkingInMemory)
{
    // Permission bits do not stop root, so the read-only check would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not hold back root";
    makeProfile("p1", "name=ace\n");
    ::chmod((root + "p1").c_str(), 0555);
    // The profile is read-only, so no game directory can be made, yet registration still succeeds.
    EXPECT_EQ(expRegister("Orlenk", "Vexmoor"), 1);
    EXPECT_EQ(expDefine(1, 10, 0), 1);
    expUnlock(1);
    EXPECT_EQ(expIsUnlocked(1), 1);
    EXPECT_FALSE(exists(game()));
    ::chmod((root + "p1").c_str(), 0755);
}

// With an empty base directory, the valid profile in the working directory is not used, and
// nothing is created there.
TEST(ExpStoreNoRoot, AnEmptyStoreRootRegistersNothing)
{
    expReset();
    TempDir dir;
    InDirectory in(dir.path);
    writeFile("activeexp", "p1\n");
    ::mkdir("p1", 0755);
    writeFile("p1/exp.cfg", "name=ace\n");
    expSetBaseDirectory("");
    EXPECT_EQ(expRegister("Orlenk", "Vexmoor"), 0);
    EXPECT_FALSE(exists("p1/orlenk_vexmoor"));
    expReset();
}

} // namespace
