#pragma once
// The language packs in "./lang" and the string table every screen takes its text from.

#include <string>
#include <vector>

struct LanguageInfo {
    std::string name;
    std::string fileName;
};

struct LanguageTable {
    std::vector<LanguageInfo> languages;
    int current = 0;
    std::vector<std::string> strings;
};

extern LanguageTable languageTable;

// Ids above this are ignored: the game's own stop at 85, and a damaged pack must not
// make the table grow without bound.
const int maxStringId = 9999;

// Name given to a pack that opens but has no @lang line: its file name.
void buildLanguageList();
int languageCount();
const char* languageName(int index);
int currentLanguage();
void selectLanguage(int index);
const char* text(int id);

// Directory the packs are read from; tests point it elsewhere.
extern std::string languageDirectory;

// One line of a pack split into key and value (exposed for the tests).
struct PackLine {
    std::string key;
    std::string value;
};
PackLine splitPackLine(const std::string& line);
