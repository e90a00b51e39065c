// An achievement store of any shape and content, taken through what the game does with
// it: registration, definitions, texts in two languages, a change of language and
// unlocks, then a second start on what the first one left.
//
// The input is a list of files: pieces split at "@@@@", each a path under the store root
// (components that are safe names, at most three deep), a line feed, and the file's bytes.
// So "activeexp\np1\n@@@@p1/exp.cfg\nname=ace\n@@@@p1/orlenk_vexmoor/exp.dat\n..." builds
// the usual tree, and a fuzzer's change to a path moves, drops or nests a file.
#include "achievements/exp.h"
#include "fuzz_support.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char separator[] = "@@@@";
const size_t separatorLength = 4;

bool safePath(const std::string& path)
{
    if (path.empty() || path.size() > 120 || path[0] == '/' || path.back() == '/')
        return false;
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part.empty() || !expSafeName(part) || ++depth > 3)
            return false;
        start = slash + 1;
    }
    return true;
}

// Files whose parent cannot be made (a file stands in the way) are left out, as they
// could not exist on a card either.
void placeFile(const std::string& root, const std::string& path, const char* bytes, size_t size)
{
    for (size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir((root + path.substr(0, slash)).c_str(), 0755);
    FILE* file = std::fopen((root + path).c_str(), "wb");
    if (!file)
        return;
    if (size)
        std::fwrite(bytes, 1, size, file);
    std::fclose(file);
}

void buildTree(const std::string& root, const uint8_t* data, size_t size)
{
    const char* text = (const char*)data;
    size_t start = 0;
    while (start <= size) {
        const char* found =
            (const char*)memmem(text + start, size - start, separator, separatorLength);
        size_t end = found ? (size_t)(found - text) : size;
        const char* lineEnd = (const char*)std::memchr(text + start, '\n', end - start);
        if (lineEnd) {
            std::string path(text + start, (size_t)(lineEnd - (text + start)));
            if (safePath(path))
                placeFile(root, path, lineEnd + 1, (size_t)(text + end - (lineEnd + 1)));
        }
        if (!found)
            break;
        start = end + separatorLength;
    }
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

bool isEmptyDirectory(const std::string& path)
{
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    int entries = 0;
    while (struct dirent* entry = ::readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries++;
    ::closedir(dir);
    return entries == 0;
}

bool isPlainFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A notice's texts come from the store; they must end inside their fields. The login
// notice (id 0) carries the player's name, one line of "exp.cfg" at most.
void checkNotice(int id, int, const char* title, const char* description)
{
    size_t titleLimit = id == 0 ? std::strlen("Login... ") + 1023 : 20;
    if (!title || !description || std::strlen(title) > titleLimit || std::strlen(description) > 100)
        std::abort();
}

void checkRegistry()
{
    bool seen[expMaxId + 1] = {};
    if (expRegistry.achievements.size() > (size_t)expMaxId ||
        expRegistry.descriptions.size() > (size_t)expMaxId)
        std::abort();
    for (const AchievementRecord& record : expRegistry.achievements) {
        if (record.id < 1 || record.id > expMaxId || seen[record.id])
            std::abort();
        seen[record.id] = true;
    }
    for (int id = -1; id <= expMaxId + 2; id++) {
        if (std::strlen(expTitle(id)) > 20 || std::strlen(expDescription(id)) > 100)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static char home[4096];
    if (!home[0] && !getcwd(home, sizeof home))
        return 0;
    const std::string root = fuzzDirectory() + "/store/";
    const std::string cwd = fuzzDirectory() + "/cwd";
    ::nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    ::mkdir(root.c_str(), 0755);
    ::mkdir(cwd.c_str(), 0755);
    buildTree(root, data, size);
    // Anything the library writes outside the store would land in the working directory.
    if (chdir(cwd.c_str()) != 0)
        std::abort();

    expReset();
    expSetBaseDirectory(root.c_str());
    int first = expRegister("Orlenk", "Vexmoor");
    for (int id : {1, 2, 3, 20, 50})
        expDefine(id, id, id & 1);
    expSetTexts(1, "One", "The first", "English");
    expSetTexts(2, "Zwei", "Der zweite", "Deutsch");
    expSetTexts(3, "Three", "The third", nullptr);
    expSetNotifyCallback(checkNotice);
    expUnlock(1);
    expUnlock(2);
    expSetLanguage("Deutsch");
    expUnlock(3);
    expUnlock(50);
    checkRegistry();

    std::vector<int> unlocked;
    for (const AchievementRecord& record : expRegistry.achievements)
        if (record.unlocked)
            unlocked.push_back(record.id);
    int32_t runs = expRegistry.runCount;
    std::string game = expRegistry.gameDirectory;
    std::string title, author;
    expReadTitleFile(game + "exp.title", title, author);

    // What the first start saved is what the second one finds.
    expReset();
    expSetBaseDirectory(root.c_str());
    int second = expRegister("Orlenk", "Vexmoor");
    if ((first == 0) != (second == 0))
        std::abort();
    if (second != 0) {
        checkRegistry();
        if (isPlainFile(game + "exp.dat"))
            for (int id : unlocked)
                if (!expIsUnlocked(id))
                    std::abort();
        if (isPlainFile(game + "exp.summary") &&
            expRegistry.runCount != (int32_t)((uint32_t)runs + 1))
            std::abort();
    }
    expReset();

    if (!isEmptyDirectory(cwd))
        std::abort();
    if (chdir(home) != 0)
        std::abort();
    return 0;
}
