#pragma once
// The maker's achievement library ("exp", experience points): a store of achievements
// per player profile and game, shared with the maker's other games and the store tool,
// and small notices drawn over the game's picture.
// Operations return 1 for done and 0 for refused or failed.

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

struct AchievementRecord {
    int32_t id;
    int32_t points;
    int32_t flag;
    int32_t unlocked;
};

struct DescriptionRecord {
    int32_t id;
    char title[21];
    char description[101];
};

typedef void (*ExpNotifyCallback)(int id, int points, const char* title, const char* description);

struct ExpRegistry {
    ExpNotifyCallback notifyCallback = nullptr;
    std::vector<DescriptionRecord> descriptions;
    std::vector<AchievementRecord> achievements;
    int32_t runCount = 0;
    int32_t availablePoints = 0;
    int32_t earnedPoints = 0;
    int32_t definedCount = 0;
    int32_t unlockedCount = 0;
    int active = 0;
    std::string playerName;
    std::string gameLanguage;
    std::string descriptionLanguage;
    std::string preferredLanguage;
    std::string titleKey, authorKey;
    std::string gameTitle, gameAuthor;
    std::string savesDirectory;
    std::string gameDirectory;
    std::string profileDirectory;
    std::string baseDirectory = "/mnt/sd/exp/";
};

extern ExpRegistry expRegistry;

// Where the store lives; the game hands over its platform's root before registering.
void expSetBaseDirectory(const char* directory);
// The clock the notices run on (SDL's by default); the game gives its platform clock.
void expSetClock(Uint32 (*clock)());

int expRegister(const char* author, const char* title);
int expDefine(int id, int points, int flag);
int expSetTexts(int id, const char* title, const char* description, const char* language);
int expSetIcon(int id, const char* bmpPath);
int expSetGameIcon(const char* bmpPath);
void expSetNotifyCallback(ExpNotifyCallback callback);
void expUnlock(int id);
int expSetLanguage(const char* language);

const char* expPreferredLanguage();
const char* expSavesDirectory();
const char* expPlayerName();
int expIsUnlocked(int id);
int expPoints(int id);
const char* expTitle(int id);
const char* expDescription(int id);

std::string makeKey(const char* name);

// The notice overlay.
struct Notice {
    int32_t id;
    int32_t points;
    std::string title;
    std::string line1;
    std::string line2;
    uint32_t startTicks;
    uint32_t slideInEnd;
    uint32_t openEnd;
    uint32_t titleEnd;
    uint32_t textEnd;
    uint32_t closeEnd;
};

extern std::vector<Notice> overlayQueue;

void expInitOverlay(SDL_Surface* screen);
void expQueueNotice(int id, int points, const char* title, const char* description);
void expDrawNotices(Uint32 ticks);
void expShutdownOverlay();
void expSetNoticesEnabled(int flag);

// ---------------------------------------------------------------------------------------
// Beyond the game's calls: the store's routines and files, shared with the store tool.

// Puts the registry and the overlay back as they are at program start (the store root
// and the clock included), freeing the overlay's pictures and font.
void expReset();
// The overlay's part of it: the queue emptied, drawing on, the first frame still to come.
void expResetOverlay();

// Description texts are never stored as they are: every byte of the title and
// description fields is XORed with this constant, which is its own inverse, so the same
// step masks and unmasks, and the zero bytes after a text are not stored as zeros. The
// id and the two padding bytes are stored plain. Every program sharing the store must
// use exactly this transformation.
const unsigned char expMaskByte = 0xA5;
void expMaskBytes(unsigned char* bytes, size_t count);

// Sizes of the binary files' records.
const int expAchievementRecordSize = 16;
const int expDescriptionRecordSize = 128;
const int expSummarySize = 20;
const int expMaxId = 50;
const int expPointsCap = 1000;

// A name that becomes one component of a path (a profile, a language): refused when
// it is ".", "..", or holds "/" or a zero byte. The empty name is allowed here; the
// callers decide what it means.
bool expSafeName(const std::string& name);

// One record as its bytes in a file (little-endian, masked texts) and back. Decoding
// always ends both texts with a zero inside their fields.
void expEncodeAchievement(const AchievementRecord& record, unsigned char out[16]);
AchievementRecord expDecodeAchievement(const unsigned char in[16]);
void expEncodeDescription(const DescriptionRecord& record, unsigned char out[128]);
DescriptionRecord expDecodeDescription(const unsigned char in[128]);

// The five counters of "exp.summary", in file order.
struct ExpSummary {
    int32_t unlockedCount = 0;
    int32_t definedCount = 0;
    int32_t earnedPoints = 0;
    int32_t availablePoints = 0;
    int32_t runCount = 0;
};

// The store's files by path. The readers return true when the file could be opened;
// a missing, short or damaged file gives what it holds whole and nothing more. Records
// of "exp.dat" and of the description files whose id is outside 1..50, or repeats an
// earlier one, are skipped, so a reader never keeps more than 50 records.
bool expReadSummaryFile(const std::string& path, ExpSummary& summary);
bool expWriteSummaryFile(const std::string& path, const ExpSummary& summary);
bool expReadAchievementFile(const std::string& path, std::vector<AchievementRecord>& records);
bool expWriteAchievementFile(const std::string& path, const std::vector<AchievementRecord>& records);
bool expReadDescriptionFile(const std::string& path, std::vector<DescriptionRecord>& records);
bool expWriteDescriptionFile(const std::string& path, const std::vector<DescriptionRecord>& records);
// "exp.title": title and author; each stays empty when its line is missing.
bool expReadTitleFile(const std::string& path, std::string& title, std::string& author);
// The first line of a text file (at most 1023 bytes; an empty file gives ""). False
// when the file cannot be opened or its first line is longer.
bool expReadFirstLine(const std::string& path, std::string& line);
// "exp.cfg": the values of "name" and "lang" when present (trailing bytes up to 0x20
// removed; later lines win). False when the file cannot be opened.
struct ExpProfileConfig {
    bool hasName = false;
    bool hasLanguage = false;
    std::string name;
    std::string language;
};
bool expReadProfileConfigFile(const std::string& path, ExpProfileConfig& config);
// The description file of a language in a game directory: "exp.desc." + the name, or
// "exp.desc.default" for the empty name. Empty when the name is not safe.
std::string expDescriptionPath(const std::string& gameDirectory, const std::string& language);
// The active profile's name from the store root's "activeexp": its first line with one
// trailing CR dropped. False when there is none or it is not a safe name.
bool expReadActiveProfileName(const std::string& baseDirectory, std::string& name);

// The routines the registry works through, on the paths it holds.
int readActiveProfile();
int readProfileConfig();
void writeTitleFile();
int readGameLanguage();
void writeGameLanguage();
int readSummary();
void writeSummary();
int readAchievements();
void writeAchievements();
int readDescriptions();
void writeDescriptions(const std::string& language);
void readBmpSize(const char* path, int32_t& width, int32_t& height);
bool copyIconFile(const char* source, const std::string& destination);

// The notice overlay's timeline, for one moment t (milliseconds since the notice's
// start): which phase it is in and where everything goes.
enum NoticePhase { NoticeSlideIn, NoticeOpen, NoticeTitle, NoticeText, NoticeClose, NoticeDone };
struct NoticeLayout {
    NoticePhase phase = NoticeDone;
    bool hasFill = false;
    SDL_Rect fill = {0, 0, 0, 0};
    int badgeX = 0, badgeY = 0;
    bool hasCap = false;
    int capX = 0, capY = 0;
    // Up to two texts: what is drawn and where.
    int textCount = 0;
    const std::string* texts[2] = {nullptr, nullptr};
    int textX[2] = {0, 0};
    int textY[2] = {0, 0};
};
NoticeLayout expNoticeLayout(const Notice& notice, uint32_t t);
// The description cut into the notice's two lines.
void expSplitDescription(const char* description, std::string& line1, std::string& line2);
