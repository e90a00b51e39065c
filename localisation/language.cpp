#include "localisation/language.h"

#include "persist/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>

LanguageTable languageTable;
std::string languageDirectory = "lang";

namespace {

// Packs are read line by line into a buffer of 1024 bytes; a longer line ends the pack.
const size_t maxLineLength = 1023;

// Opens a pack for reading; a directory, a pipe or anything else that is not a plain
// file counts as a pack that cannot be opened.
FILE* openPack(const std::string& fileName)
{
    return openFileForReading(languageDirectory + "/" + fileName);
}

// Reads one line without its LF. False at the end of the file, or when the line is
// too long, which ends the reading of the pack.
bool readPackLine(FILE* file, std::string& line)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (line.size() >= maxLineLength)
            return false;
        line.push_back((char)c);
        c = std::fgetc(file);
    }
    return true;
}

// Walks the "@" lines of a pack.
template <typename Visit> void readPack(FILE* file, Visit visit)
{
    std::string line;
    while (readPackLine(file, line)) {
        if (line.empty())
            continue;
        PackLine entry = splitPackLine(line);
        if (entry.key.empty() || entry.key[0] != '@')
            continue;
        if (!visit(entry))
            break;
    }
}

std::string readPackName(const std::string& fileName)
{
    FILE* file = openPack(fileName);
    if (!file)
        return "";
    // A pack without a name line is known by its file name.
    std::string name = fileName;
    readPack(file, [&](const PackLine& entry) {
        if (entry.key != "@lang")
            return true;
        name = entry.value;
        return false;
    });
    std::fclose(file);
    return name;
}

} // namespace

PackLine splitPackLine(const std::string& line)
{
    PackLine result;
    // Packs are written with CR LF; the CR goes, but a bare-LF pack keeps its last letter.
    std::string body = line;
    size_t space = body.find(' ', 1);
    if (space == std::string::npos) {
        result.key = body;
        result.value = body;
    } else {
        result.key = body.substr(0, space);
        result.value = body.substr(space + 1);
    }
    if (!result.value.empty() && result.value.back() == '\r')
        result.value.pop_back();
    return result;
}

void buildLanguageList()
{
    languageTable.languages.clear();
    DIR* dir = opendir(languageDirectory.c_str());
    if (!dir)
        return;
    while (struct dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        LanguageInfo info;
        info.fileName = entry->d_name;
        info.name = readPackName(info.fileName);
        languageTable.languages.push_back(info);
    }
    closedir(dir);
}

int languageCount()
{
    return (int)languageTable.languages.size();
}

const char* languageName(int index)
{
    if (index < 0 || index >= languageCount())
        return "";
    return languageTable.languages[index].name.c_str();
}

int currentLanguage()
{
    return languageTable.current;
}

void selectLanguage(int index)
{
    if (index < 0 || index >= languageCount())
        return;
    FILE* file = openPack(languageTable.languages[index].fileName);
    if (!file)
        return;
    languageTable.current = index;
    std::vector<std::string>& strings = languageTable.strings;
    strings.clear();
    readPack(file, [&](const PackLine& entry) {
        if (entry.key == "@lang")
            return true;
        errno = 0;
        long id = std::strtol(entry.key.c_str() + 1, nullptr, 10);
        // A negative or absurd id would index below the table or grow it without bound.
        if (errno == ERANGE || id < 0 || id > maxStringId)
            return true;
        if (strings.size() <= (size_t)id)
            strings.resize((size_t)id + 1);
        strings[(size_t)id] = entry.value;
        return true;
    });
    std::fclose(file);
}

const char* text(int id)
{
    if (id < 0 || id >= (int)languageTable.strings.size())
        return "";
    return languageTable.strings[(size_t)id].c_str();
}
