// The registry and the operations the game calls: registration, definitions, texts,
// icons, unlocking and the queries.

#include "achievements/exp.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

// The one registry every operation reads and changes; expReset replaces it with a fresh value.
ExpRegistry expRegistry;

namespace {

// Counters read from the card may hold anything; they wrap as 32-bit numbers do on the
// console rather than overflow.
void addWrapping(int32_t& counter, int32_t amount)
{
    // Adding as unsigned gives the two's-complement wrap without signed overflow: 2147483647 + 1
    // becomes -2147483648.
    counter = (int32_t)((uint32_t)counter + (uint32_t)amount);
}

bool validId(int id)
{
    return id >= 1 && id <= expMaxId;
}

AchievementRecord* findAchievement(int id)
{
    // Linear search over at most 50 records. The returned pointer stays valid until the vector
    // next grows or is cleared.
    for (AchievementRecord& record : expRegistry.achievements)
        if (record.id == id)
            return &record;
    return nullptr;
}

const DescriptionRecord* findDescription(int id)
{
    for (const DescriptionRecord& record : expRegistry.descriptions)
        if (record.id == id)
            return &record;
    return nullptr;
}

// Copies at most `limit` bytes of a text into a zero-filled field of limit + 1 bytes.
void copyField(char* field, size_t limit, const char* text)
{
    // The whole field is zeroed first, so a null text leaves it empty and a short text is followed
    // only by zeros. Example: a 30-byte title keeps its first 20 bytes, and byte 20 stays 0.
    std::memset(field, 0, limit + 1);
    if (!text)
        return;
    std::memcpy(field, text, strnlen(text, limit));
}

// Ordinary permissions: a card's file system ignores them, a desktop's does not.
const mode_t directoryMode = 0755;

// An icon is taken when either side is 24 pixels.
bool acceptedIcon(const char* path)
{
    // Both values start at 0 and stay 0 when the file cannot be read, so a missing file is
    // refused.
    int32_t width = 0, height = 0;
    readBmpSize(path, width, height);
    return width == 24 || height == 24;
}

} // namespace

void expSetBaseDirectory(const char* directory)
{
    std::string root = directory ? directory : "";
    // A trailing slash is added so paths can be joined by plain concatenation: "/media/exp"
    // becomes "/media/exp/". A null or empty root stays empty, which expRegister refuses.
    if (!root.empty() && root.back() != '/')
        root += '/';
    expRegistry.baseDirectory = root;
}

void expReset()
{
    // Assigning a fresh value clears every field and brings back the default store root.
    expRegistry = ExpRegistry();
    expResetOverlay();
}

std::string makeKey(const char* name)
{
    std::string key;
    if (!name)
        return key;
    for (const unsigned char* p = (const unsigned char*)name; *p; p++) {
        // Bytes up to 0x20 (spaces and control bytes) are dropped and A–Z are lowered; all other
        // bytes are kept. Example: "My Game 2" gives "mygame2".
        if (*p <= 0x20)
            continue;
        key.push_back(*p >= 'A' && *p <= 'Z' ? (char)(*p - 'A' + 'a') : (char)*p);
    }
    return key;
}

int expRegister(const char* author, const char* title)
{
    ExpRegistry& r = expRegistry;
    // Cleared before anything else, so even a refused registration drops an earlier callback.
    r.notifyCallback = nullptr;
    if (!author || !title)
        return 0;
    r.gameAuthor = author;
    r.gameTitle = title;
    r.authorKey = makeKey(author);
    if (r.authorKey.empty())
        return 0;
    r.titleKey = makeKey(title);
    if (r.titleKey.empty())
        return 0;
    // The keys make one directory name; a "/" in either would reach elsewhere.
    if (!expSafeName(r.authorKey + "_" + r.titleKey))
        return 0;
    // Without a store root, or without an active profile, every path below would be
    // relative to the game's working directory: no registration then.
    if (r.baseDirectory.empty())
        return 0;
    if (!readActiveProfile())
        return 0;
    if (!readProfileConfig())
        return 0;

    // Example: profile "p", author key "acme" and title key "game" give root + "p/acme_game/".
    r.gameDirectory = r.profileDirectory + r.authorKey + "_" + r.titleKey + "/";
    r.savesDirectory = r.gameDirectory + "/saves/";
    struct stat info;
    // Both directories are made only when the game directory is missing. mkdir failures are not
    // checked; later writes then simply fail.
    if (::stat(r.gameDirectory.c_str(), &info) != 0) {
        ::mkdir(r.gameDirectory.c_str(), directoryMode);
        ::mkdir(r.savesDirectory.c_str(), directoryMode);
    }

    // Order matters: the directory must exist before the title file is written, and the summary is
    // read before the run count is raised and written back, once per registration.
    writeTitleFile();
    readGameLanguage();
    readSummary();
    addWrapping(r.runCount, 1);
    writeSummary();
    r.active = 1;

    // Returns 1 when registered but exp.dat could not be read, and 2 when it was read. When the
    // profile's language has no description file, the game's own language is loaded instead and
    // also becomes the preferred one.
    if (!readAchievements())
        return 1;
    if (!readDescriptions())
        expSetLanguage(r.gameLanguage.c_str());
    return 2;
}

int expDefine(int id, int points, int flag)
{
    ExpRegistry& r = expRegistry;
    if (!validId(id) || findAchievement(id))
        return 0;
    // Checked in 64 bits so a huge points value cannot wrap past the cap. Example: with 900
    // already available, adding 150 gives 1050 and is refused.
    if ((int64_t)r.availablePoints + points > expPointsCap)
        return 0;
    r.achievements.push_back(AchievementRecord{id, points, flag, 0});
    addWrapping(r.availablePoints, points);
    addWrapping(r.definedCount, 1);
    // Both files are rewritten on every definition; before registration these writes do nothing.
    writeAchievements();
    writeSummary();
    return 1;
}

int expSetTexts(int id, const char* title, const char* description, const char* language)
{
    ExpRegistry& r = expRegistry;
    if (!validId(id))
        return 0;
    std::string name = language ? language : "";
    // The name becomes part of a file name.
    if (!expSafeName(name))
        return 0;
    // Switching language reloads the list from that language's file, so the duplicate check and
    // the write below both apply to that file.
    if (name != r.descriptionLanguage) {
        r.descriptionLanguage = name;
        readDescriptions();
    }
    if (findDescription(id))
        return 0;
    if (r.gameLanguage.empty()) {
        // The first texts set fix the game's language, with null meaning "default". Registration
        // and unlocking fall back to this language.
        r.gameLanguage = language ? language : "default";
        writeGameLanguage();
    }
    DescriptionRecord record;
    record.id = id;
    copyField(record.title, sizeof record.title - 1, title);
    copyField(record.description, sizeof record.description - 1, description);
    r.descriptions.push_back(record);
    writeDescriptions(name);
    return 1;
}

int expSetIcon(int id, const char* bmpPath)
{
    if (!validId(id) || !bmpPath)
        return 0;
    // Before registration there is no game directory to copy into.
    if (expRegistry.gameDirectory.empty())
        return 0;
    if (!acceptedIcon(bmpPath))
        return 0;
    char name[16];
    // Example: id 7 gives the file name "007" in the game directory.
    std::snprintf(name, sizeof name, "%03d", id);
    copyIconFile(bmpPath, expRegistry.gameDirectory + name);
    return 1;
}

int expSetGameIcon(const char* bmpPath)
{
    // A null path means nothing to do, and counts as done.
    if (!bmpPath)
        return 1;
    if (expRegistry.gameDirectory.empty())
        return 0;
    if (!acceptedIcon(bmpPath))
        return 0;
    copyIconFile(bmpPath, expRegistry.gameDirectory + "exp.icon");
    return 1;
}

void expSetNotifyCallback(ExpNotifyCallback callback)
{
    ExpRegistry& r = expRegistry;
    r.notifyCallback = callback;
    // With a player name from exp.cfg, the callback is called at once with id 0, no points,
    // "Login... " plus the name, and an empty description.
    if (!r.playerName.empty() && r.notifyCallback) {
        std::string login = "Login... " + r.playerName;
        r.notifyCallback(0, 0, login.c_str(), "");
    }
}

void expUnlock(int id)
{
    ExpRegistry& r = expRegistry;
    // Nothing happens before a successful registration, or for an id outside 1..50.
    if (r.active != 1 || !validId(id))
        return;
    // When another language is loaded, the texts are reloaded in the preferred one, falling back
    // to the game's language if that file cannot be read.
    if (r.preferredLanguage != r.descriptionLanguage) {
        r.descriptionLanguage = r.preferredLanguage;
        if (!readDescriptions())
            expSetLanguage(r.gameLanguage.c_str());
    }
    AchievementRecord* record = findAchievement(id);
    // An unknown or already unlocked id changes nothing, so each achievement's points are counted
    // once.
    if (!record || record->unlocked)
        return;
    record->unlocked = 1;
    int32_t points = record->points;
    addWrapping(r.unlockedCount, 1);
    addWrapping(r.earnedPoints, points);
    writeAchievements();
    writeSummary();
    const DescriptionRecord* texts = findDescription(id);
    // The callback needs texts in the loaded language. Without them the unlock is still saved, but
    // the callback is not called.
    if (r.notifyCallback && texts)
        r.notifyCallback(id, points, texts->title, texts->description);
}

int expSetLanguage(const char* language)
{
    ExpRegistry& r = expRegistry;
    r.preferredLanguage = language ? language : "default";
    r.descriptionLanguage = r.preferredLanguage;
    // Always returns 1, even when the file is missing and the text list is left empty.
    readDescriptions();
    return 1;
}

const char* expPreferredLanguage()
{
    // Points into the registry's string, so it changes whenever that string does.
    return expRegistry.preferredLanguage.c_str();
}

const char* expSavesDirectory()
{
    return expRegistry.savesDirectory.c_str();
}

const char* expPlayerName()
{
    return expRegistry.playerName.c_str();
}

int expIsUnlocked(int id)
{
    const AchievementRecord* record = findAchievement(id);
    return record ? record->unlocked : 0;
}

int expPoints(int id)
{
    const AchievementRecord* record = findAchievement(id);
    return record ? record->points : 0;
}

const char* expTitle(int id)
{
    const DescriptionRecord* record = findDescription(id);
    return record ? record->title : "";
}

const char* expDescription(int id)
{
    const DescriptionRecord* record = findDescription(id);
    return record ? record->description : "";
}
