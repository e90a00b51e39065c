// The store tool as a player runs it: make a profile, let a game register, list the
// games, show one. Needs the built program (VEXMOOR_EXPSTORE, set by the build).

#include "achievements/exp.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the built expstore program through the shell the way a player would, then checks its exit
// status, its standard output and error, and the files it leaves under a temporary store. ToolRun
// carries the results of one run. The fixture finds the program and points it at dir/store. It can
// also register a game in that store through the achievements library itself, so list and show
// output can be compared with what the library wrote. Tests skip when no built tool is found.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Wraps text in single quotes so that spaces, line feeds and other characters in an argument reach
// the tool unchanged; for example it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        // A single quote cannot appear inside single quotes, so each one closes the quoting, adds
        // an escaped quote and reopens it.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// VEXMOOR_EXPSTORE, or else the tool the same build made one directory up.
std::string toolPath()
{
    const char* path = std::getenv("VEXMOOR_EXPSTORE");
    // An empty variable counts as unset and falls through to the search beside the test binary.
    if (path && *path)
        return path;
    char self[4096];
    // readlink does not terminate the string, so one byte is kept spare and the returned length
    // builds it; a failure or empty result means no tool.
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return "";
    std::string beside(self, (size_t)length);
    // Drops the binary's own file name and looks one directory up, so a test binary at
    // build/tests/unit gives build/tests/../expstore.
    beside = beside.substr(0, beside.rfind('/')) + "/../expstore";
    // Only an executable file counts; the empty string makes SetUp skip the test.
    return ::access(beside.c_str(), X_OK) == 0 ? beside : "";
}

class ExpStoreTool : public ::testing::Test {
protected:
    TempDir dir;
    std::string program;
    std::string root;

    void SetUp() override
    {
        program = toolPath();
        if (program.empty())
            GTEST_SKIP() << "VEXMOOR_EXPSTORE is not set and no expstore was built beside the tests";
        root = dir.path + "/store";
        // Clears the library so that nothing registered by an earlier test carries over.
        expReset();
    }

    void TearDown() override
    {
        expReset();
    }

    ToolRun run(const std::vector<std::string>& args, bool withStore = true)
    {
        std::string command = shellQuoted(program);
        if (withStore)
            command += " --store " + shellQuoted(root);
        for (const std::string& a : args)
            command += " " + shellQuoted(a);
        // Output goes through files in the temporary directory, and each run overwrites the
        // previous run's out and err.
        command += " >" + shellQuoted(dir.file("out")) + " 2>" + shellQuoted(dir.file("err"));
        int status = std::system(command.c_str());
        ToolRun result;
        // A tool killed by a signal reports -1, so a crash never passes as a clean exit.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = dir.read("out");
        result.err = dir.read("err");
        return result;
    }

    // What the game does at its start, through the same library.
    void registerGame()
    {
        expReset();
        // The trailing slash matters because the library is handed the store root as a base
        // directory, where it finds the active profile.
        expSetBaseDirectory((root + "/").c_str());
        ASSERT_GE(expRegister("Orlenk", "Vexmoor"), 1);
        // Two achievements worth 10 and 20 points, with only 1 unlocked below, give the 10/30
        // points and 1/2 unlocked that list prints.
        expDefine(1, 10, 1);
        expDefine(2, 20, 1);
        expSetTexts(1, "Fallen", "Lose a game.", "English");
        expSetTexts(2, "Fallen ten times", "Lose ten games.", "English");
        // Only achievement 1 gets German texts, so show --lang Deutsch prints achievement 2 with
        // an empty title and description.
        expSetTexts(1, "Gefallen", "Verliere ein Spiel.", "Deutsch");
        expUnlock(1);
    }
};

TEST_F(ExpStoreTool, CreateMakesTheProfileTheGameRegistersIn)
{
    ToolRun created = run({"create", "p1", "--name", "ace", "--lang", "English"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.err, "");
    // The profile file uses CRLF line ends, while the activeexp pointer uses a single line feed.
    EXPECT_EQ(dir.read("store/p1/exp.cfg"), "name=ace\r\nlang=English\r\n");
    EXPECT_EQ(dir.read("store/activeexp"), "p1\n");

    registerGame();
    // The library reads the player name and language from the profile that the tool made active.
    EXPECT_STREQ(expPlayerName(), "ace");
    EXPECT_STREQ(expPreferredLanguage(), "English");

    ToolRun list = run({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_NE(list.out.find("orlenk_vexmoor  Vexmoor by Orlenk  10/30 points  1/2 unlocked\n"),
              std::string::npos)
        << list.out;

    ToolRun show = run({"show", "orlenk_vexmoor"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("  1     10 yes       Fallen: Lose a game.\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("  2     20 no        Fallen ten times: Lose ten games.\n"), std::string::npos)
        << show.out;

    ToolRun german = run({"show", "orlenk_vexmoor", "--lang", "Deutsch"});
    ASSERT_EQ(german.status, 0) << german.err;
    EXPECT_NE(german.out.find("Gefallen: Verliere ein Spiel."), std::string::npos) << german.out;
    // No German text for 2: the line stands with empty texts.
    EXPECT_NE(german.out.find("  2     20 no        : \n"), std::string::npos) << german.out;
}

TEST_F(ExpStoreTool, UseSwitchesTheActiveProfile)
{
    ASSERT_EQ(run({"create", "p1", "--name", "ace"}).status, 0);
    // Creating a profile also makes it active, so p2 replaces p1 in activeexp until use switches
    // back.
    ASSERT_EQ(run({"create", "p2", "--name", "bo", "--lang", "Deutsch"}).status, 0);
    EXPECT_EQ(dir.read("store/p2/exp.cfg"), "name=bo\r\nlang=Deutsch\r\n");
    EXPECT_EQ(dir.read("store/activeexp"), "p2\n");
    ASSERT_EQ(run({"use", "p1"}).status, 0);
    EXPECT_EQ(dir.read("store/activeexp"), "p1\n");
    // p1 was made without --lang, so its profile has only a name line.
    EXPECT_EQ(dir.read("store/p1/exp.cfg"), "name=ace\r\n");
    ToolRun list = run({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("player ace"), std::string::npos) << list.out;
}

TEST_F(ExpStoreTool, NamesTypedInUtf8AreStoredInLatin1AndShownInUtf8)
{
    // The packs name the French language in Latin-1; a UTF-8 terminal types it otherwise.
    ASSERT_EQ(run({"create", "p1", "--name", "Zo\xc3\xab", "--lang", "Fran\xc3\xa7" "ais"}).status, 0);
    // Each two-byte UTF-8 character is stored as one byte. The literal is split because a, as a
    // hex digit, would otherwise join the \xe7 escape.
    EXPECT_EQ(dir.read("store/p1/exp.cfg"), "name=Zo\xeb\r\nlang=Fran\xe7" "ais\r\n");
    ToolRun list = run({"list"});
    EXPECT_NE(list.out.find("player Zo\xc3\xab"), std::string::npos) << list.out;
}

TEST_F(ExpStoreTool, TheStoreRootComesFromTheEnvironmentByDefault)
{
    // Without --store, the tool takes its root from VEXMOOR_STORE, which is set here for this one
    // command only.
    std::string command = "VEXMOOR_STORE=" + shellQuoted(root) + " " + shellQuoted(program) +
                          " create p1 --name ace >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("store/activeexp"), "p1\n");
}

// Every refusal: a non-zero status, one line on standard error, nothing on standard
// output, and no store written where none should be.
TEST_F(ExpStoreTool, BadRequestsFailWithOneLine)
{
    // A valid profile is made first so that each refusal can be checked against it: none may
    // change p1 or the active pointer.
    ASSERT_EQ(run({"create", "p1", "--name", "ace"}).status, 0);
    struct Case { std::vector<std::string> args; const char* why; };
    const Case cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command"},
        {{"create", "..", "--name", "x"}, "profile named .."},
        {{"create", ".", "--name", "x"}, "profile named ."},
        {{"create", "a/b", "--name", "x"}, "profile with a slash"},
        {{"create", "", "--name", "x"}, "empty profile name"},
        {{"create", "p9"}, "no player name"},
        {{"create", "p9", "--name", "a\nb"}, "a line feed in the player name"},
        {{"create", "p9", "--name", "x", "--lang", "../x"}, "language with a slash"},
        {{"create", "p1", "--name", "again"}, "the profile exists"},
        {{"use", "nobody"}, "no such profile"},
        {{"use", "../.."}, "climbing out"},
        {{"show", "nogame"}, "no such game"},
        {{"show", ".."}, "game named .."},
        {{"list", "extra"}, "list takes nothing"},
        {{"list", "--name", "x"}, "an option of another command"},
        {{"--bogus"}, "unknown option"},
        {{"create", "p9", "--name"}, "an option without its value"},
    };
    for (const Case& c : cases) {
        ToolRun r = run(c.args);
        EXPECT_NE(r.status, 0) << c.why;
        EXPECT_EQ(r.out, "") << c.why;
        ASSERT_FALSE(r.err.empty()) << c.why;
        // The only line feed must be the last character, so exactly one line was written.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.why << ": " << r.err;
        // Every error line starts with the 10-character prefix "expstore: ".
        EXPECT_EQ(r.err.compare(0, 10, "expstore: "), 0) << c.why << ": " << r.err;
    }
    EXPECT_EQ(dir.read("store/p1/exp.cfg"), "name=ace\r\n");
    EXPECT_EQ(dir.read("store/activeexp"), "p1\n");
    struct stat info;
    // No refused create may leave anything behind: neither an x beside the store nor a p9 profile.
    EXPECT_NE(::stat(dir.file("x").c_str(), &info), 0);
    EXPECT_NE(::stat(dir.file("store/p9").c_str(), &info), 0);
}

TEST_F(ExpStoreTool, ListAndShowNeedAnActiveProfile)
{
    // No profile was created, so there is no activeexp pointer for list or show to follow.
    ToolRun list = run({"list"});
    EXPECT_NE(list.status, 0);
    EXPECT_NE(list.err.find("no active profile"), std::string::npos) << list.err;
    ToolRun show = run({"show", "orlenk_vexmoor"});
    EXPECT_NE(show.status, 0);
}

TEST_F(ExpStoreTool, HelpDescribesEveryCommand)
{
    // Help is requested without --store, so it must work with no store at all.
    ToolRun help = run({"--help"}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const char* word : {"create PROFILE --name PLAYER", "use PROFILE", "list", "show GAME", "--store DIR"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

} // namespace
