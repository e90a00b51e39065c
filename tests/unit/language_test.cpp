#include "localisation/language.h"

#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A lang directory of its own for each test; the table is rebuilt from it.
struct Packs {
    TempDir dir;
    Packs() { mkdir(dir.file("lang").c_str(), 0755); languageDirectory = dir.file("lang"); }
    ~Packs()
    {
        languageDirectory = "lang";
        languageTable = LanguageTable();
    }
    void add(const std::string& name, const std::string& bytes) { dir.write("lang/" + name, bytes); }
};

int indexOfFile(const std::string& fileName)
{
    for (int i = 0; i < languageCount(); i++)
        if (languageTable.languages[i].fileName == fileName)
            return i;
    return -1;
}

} // namespace

TEST(PackLines, SplitAsWritten)
{
    struct Case { const char* line; const char* key; const char* value; };
    const Case cases[] = {
        {"@12 Hello\r", "@12", "Hello"},        // CR LF: the CR goes
        {"@12 Hello", "@12", "Hello"},          // bare LF keeps its last letter
        {"@12  Hello\r", "@12", " Hello"},      // the value begins with the second space
        {" @12 Hello\r", " @12", "Hello"},      // a space in the first place is no separator
        {"@lang English\r", "@lang", "English"},
        {"@author Orlenk\r", "@author", "Orlenk"},
        {"@7\r", "@7\r", "@7"},                 // no space: the whole line is the key
        {"@9 \r", "@9", ""},
    };
    for (const Case& c : cases) {
        PackLine entry = splitPackLine(c.line);
        EXPECT_EQ(entry.key, c.key) << c.line;
        EXPECT_EQ(entry.value, c.value) << c.line;
    }
}

TEST(LanguagePacks, StringTableFromAPack)
{
    Packs packs;
    packs.add("en.lng",
              "# a comment line\r\n"
              "lang Not a name\r\n"
              "@lang English\r\n"
              "@author Orlenk\r\n"
              "@2 Press\r\n"
              "@44 First blood\r\n"
              "@2 Press now\r\n"          // a later line replaces an earlier one
              "@-3 below the table\r\n"   // ignored, never indexes below 0
              "@99999999 far too high\r\n" // ignored, the table does not grow without bound
              "\r\n"
              "@5 last line without LF\r");
    buildLanguageList();
    ASSERT_EQ(languageCount(), 1);
    EXPECT_STREQ(languageName(0), "English");
    selectLanguage(0);
    EXPECT_EQ(languageTable.strings.size(), 45u);
    EXPECT_STREQ(text(0), "Orlenk");
    EXPECT_STREQ(text(2), "Press now");
    EXPECT_STREQ(text(44), "First blood");
    EXPECT_STREQ(text(5), "last line without LF");
    EXPECT_STREQ(text(3), "");
    EXPECT_STREQ(text(45), "");
    EXPECT_STREQ(text(-1), "");
    EXPECT_STREQ(text(1 << 30), "");
}

TEST(LanguagePacks, LongLinesNulBytesAndHighBytes)
{
    Packs packs;
    std::string pack = std::string("@lang Lat\r\n@1 caf\xe9\r\n@2 ") + std::string("a\0b", 3) +
                       "\r\n@3 before\r\n";
    pack += "@4 " + std::string(5000, 'x') + "\r\n@5 after the long line\r\n";
    packs.add("lat.lng", pack);
    buildLanguageList();
    selectLanguage(0);
    EXPECT_STREQ(text(1), "caf\xe9");
    EXPECT_STREQ(text(2), "a"); // a NUL ends the text as drawn
    EXPECT_STREQ(text(3), "before");
    EXPECT_STREQ(text(4), ""); // the long line ended the pack
    EXPECT_STREQ(text(5), "");
}

TEST(LanguagePacks, NamesAndOddEntries)
{
    Packs packs;
    packs.add("named.lng", "@lang Deutsch\r\n@2 Los\r\n");
    packs.add("nameless.lng", "@2 Go\r\n");
    packs.add("empty.lng", "");
    mkdir(packs.dir.file("lang/adir").c_str(), 0755);
    mkfifo(packs.dir.file("lang/apipe").c_str(), 0644); // must not stall the reading
    buildLanguageList();
    ASSERT_EQ(languageCount(), 5);
    EXPECT_STREQ(languageName(indexOfFile("apipe")), "");
    EXPECT_STREQ(languageName(indexOfFile("named.lng")), "Deutsch");
    EXPECT_STREQ(languageName(indexOfFile("nameless.lng")), "nameless.lng");
    EXPECT_STREQ(languageName(indexOfFile("empty.lng")), "empty.lng");
    EXPECT_STREQ(languageName(indexOfFile("adir")), ""); // cannot be opened as a pack
    EXPECT_STREQ(languageName(-1), "");
    EXPECT_STREQ(languageName(5), "");

    selectLanguage(indexOfFile("named.lng"));
    EXPECT_STREQ(text(2), "Los");
    selectLanguage(indexOfFile("empty.lng"));
    EXPECT_EQ(currentLanguage(), indexOfFile("empty.lng"));
    EXPECT_STREQ(text(2), "");
}

TEST(LanguagePacks, SelectionThatCannotBeMadeChangesNothing)
{
    Packs packs;
    packs.add("a.lng", "@lang A\r\n@2 Alpha\r\n");
    packs.add("b.lng", "@lang B\r\n@2 Beta\r\n");
    buildLanguageList();
    int a = indexOfFile("a.lng"), b = indexOfFile("b.lng");
    selectLanguage(a);
    ASSERT_STREQ(text(2), "Alpha");

    packs.dir.write("lang/b.lng", "");
    std::remove(packs.dir.file("lang/b.lng").c_str());
    selectLanguage(b); // the pack went away after the list was built
    EXPECT_EQ(currentLanguage(), a);
    EXPECT_STREQ(text(2), "Alpha");

    selectLanguage(-1);
    selectLanguage(languageCount());
    EXPECT_EQ(currentLanguage(), a);
    EXPECT_STREQ(text(2), "Alpha");
}

TEST(LanguagePacks, NoDirectoryMeansNoLanguages)
{
    Packs packs;
    languageDirectory = packs.dir.file("missing");
    buildLanguageList();
    EXPECT_EQ(languageCount(), 0);
    selectLanguage(0);
    EXPECT_STREQ(text(2), "");
}
