// "vexmoor.cfg": which language the game starts in, and what it leaves behind.

#include "achievements/exp.h"
#include "localisation/language.h"
#include "persist/settings.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Each test gets four language files, Alpha, Beta, Gamma and Delta, in a fresh lang directory that
// languageDirectory points to. TearDown puts the real directory and list back.
class Settings : public ::testing::Test {
protected:
    TempDir dir;
    std::string savedDirectory;

    void SetUp() override
    {
        // Called in both SetUp and TearDown, so every test starts and ends from the same
        // achievements state.
        expReset();
        savedDirectory = languageDirectory;
        ::mkdir(dir.file("lang").c_str(), 0755);
        const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
        for (const char* name : names)
            dir.write(std::string("lang/") + name + ".lng", std::string("@lang ") + name + "\r\n@2 x\r\n");
        languageDirectory = dir.file("lang");
        buildLanguageList();
        // The cases rely on indices 0 to 3 naming these four files, so the test stops here if the
        // list differs.
        ASSERT_EQ(languageCount(), 4);
        selectLanguage(0);
    }

    void TearDown() override
    {
        expReset();
        languageDirectory = savedDirectory;
        // Rebuilt from the restored directory, because the temporary one is deleted along with
        // dir.
        buildLanguageList();
        selectLanguage(0);
    }

    // Loads with the given file content (null: no file) and preferred language.
    int load(const char* content, const std::string& preferred = "")
    {
        InDirectory in(dir.path);
        // A null content writes nothing, so a vexmoor.cfg left by an earlier load in the same test
        // would still be read.
        if (content)
            dir.write("vexmoor.cfg", content);
        expRegistry.preferredLanguage = preferred;
        loadSettings();
        return currentLanguage();
    }
};

// Language 2 is selected, yet a start with no file falls back to 0. An out-of-range index, by
// contrast, keeps the selection.
TEST_F(Settings, NoFileAndNoProfileStartInLanguageZeroAndSaveIt)
{
    selectLanguage(2);
    EXPECT_EQ(load(nullptr), 0);
    InDirectory in(dir.path);
    saveSettings();
    EXPECT_EQ(dir.read("vexmoor.cfg"), "lang=0\r\n");
}

TEST_F(Settings, TheSavedIndexIsUsedWhenNoPreferredLanguageMatches)
{
    EXPECT_EQ(load("lang=2\r\n"), 2);
    // Klingon names none of the four files, so the index from the file stands.
    EXPECT_EQ(load("lang=2\r\n", "Klingon"), 2);
}

TEST_F(Settings, ThePreferredLanguageWinsOverTheFileAndIsSavedAtExit)
{
    std::string third = languageName(3);
    // The file says 2, but the preferred name matches entry 3, and that choice is what
    // saveSettings writes.
    EXPECT_EQ(load("lang=2\r\n", third), 3);
    InDirectory in(dir.path);
    saveSettings();
    EXPECT_EQ(dir.read("vexmoor.cfg"), "lang=3\r\n");
}

TEST_F(Settings, TheLangLineIsReadByTheRules)
{
    struct Case { const char* content; int language; const char* why; };
    const Case cases[] = {
        {"=lang=4\r\n", 0, "a leading = is no separator; the key is =lang"},
        {"lang=1\r\nlang=3\r\n", 3, "a later line wins"},
        {"lang= +2\r\n", 2, "white space and a sign"},
        {"lang=1x\n", 1, "digits up to the first other character"},
        {"lang=abc\n", 0, "no digits"},
        {"Lang=2\nlang 3\nlanguage=1\n", 0, "keys are exact"},
        {"name=x=y\nlang=3", 3, "a last line without its line end"},
        {"lang=99999999999999999999\n", 0, "far outside the table: ignored"},
    };
    for (const Case& c : cases) {
        // Selecting 0 first means an expected 0 also covers a line that is ignored outright.
        selectLanguage(0);
        EXPECT_EQ(load(c.content), c.language) << c.why;
    }
}

TEST_F(Settings, AnIndexOutsideTheTableKeepsTheLanguageSelectedBefore)
{
    selectLanguage(3);
    // 7 is past the four entries and -1 is below them, and both keep whatever was selected before.
    EXPECT_EQ(load("lang=7\r\n"), 3);
    selectLanguage(1);
    EXPECT_EQ(load("lang=-1\r\n"), 1);
}

TEST_F(Settings, AnOverlongFirstLineEndsTheReading)
{
    // The 1100-character first line stops the reading, so lang=1 is never seen, while a preferred
    // language still applies.
    std::string content = std::string(1100, 'x') + "\r\nlang=1\r\n";
    EXPECT_EQ(load(content.c_str()), 0);
    EXPECT_EQ(load(content.c_str(), languageName(2)), 2);
}

TEST_F(Settings, AnUnwritableFileIsSkippedQuietly)
{
    InDirectory in(dir.path);
    ::mkdir("vexmoor.cfg", 0755);
    // With a directory in the way, saving leaves it as a directory, and loading treats it as no
    // file, giving 0 despite the 1 selected here.
    selectLanguage(1);
    saveSettings();
    struct stat info;
    ASSERT_EQ(::stat("vexmoor.cfg", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(load(nullptr), 0) << "a directory reads as no file";
}

} // namespace
