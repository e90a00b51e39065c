// The store's files: their byte layouts, and the routines the registry reads and writes
// them through. Every file is read defensively (it is shared with other programs and
// lives on a card that may be pulled) and rewritten whole through a temporary file.

#include "achievements/exp.h"
#include "persist/atomic_file.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Little-endian whatever the host: 0x01020304 is written as 04 03 02 01.
void putInt32(unsigned char* out, int32_t value)
{
    uint32_t bits = (uint32_t)value;
    out[0] = (unsigned char)(bits & 0xFF);
    out[1] = (unsigned char)((bits >> 8) & 0xFF);
    out[2] = (unsigned char)((bits >> 16) & 0xFF);
    out[3] = (unsigned char)((bits >> 24) & 0xFF);
}

int32_t getInt32(const unsigned char* in)
{
    // Assembled unsigned and then converted, so the bytes FF FF FF FF read as -1.
    uint32_t bits = (uint32_t)in[0] | ((uint32_t)in[1] << 8) | ((uint32_t)in[2] << 16) |
                    ((uint32_t)in[3] << 24);
    return (int32_t)bits;
}

bool validId(int32_t id)
{
    return id >= 1 && id <= expMaxId;
}

// Reads whole records of a fixed size until a read comes back short; a partial last
// record is dropped. Stops early once every id has been seen, so a huge file costs
// no more memory than a proper one.
template <typename Record, typename Decode>
bool readRecordFile(const std::string& path, size_t recordSize, Decode decode,
                    std::vector<Record>& records)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return false;
    // Indexed by id, hence 51 entries with index 0 unused. The first record of an id wins; later
    // ones are skipped without ending the read.
    bool seen[expMaxId + 1] = {};
    int seenCount = 0;
    // Sized for the larger of the two records, so recordSize must not exceed 128.
    unsigned char buffer[expDescriptionRecordSize];
    while (seenCount < expMaxId && std::fread(buffer, 1, recordSize, file) == recordSize) {
        Record record = decode(buffer);
        if (!validId(record.id) || seen[record.id])
            continue;
        seen[record.id] = true;
        seenCount++;
        records.push_back(record);
    }
    std::fclose(file);
    return true;
}

// No line at all is an empty first line; a line too long to read is none.
bool readFirstLine(FILE* file, std::string& line)
{
    // Tells readLimitedLine's failures apart: a clean end of file with nothing read counts as an
    // empty line; anything else is no line.
    if (readLimitedLine(file, line))
        return true;
    return std::feof(file) && !std::ferror(file) && line.empty();
}

std::string registryDescriptionPath(const std::string& language)
{
    return expDescriptionPath(expRegistry.gameDirectory, language);
}

ExpSummary registrySummary()
{
    // The five counters, in the file's order.
    ExpSummary s;
    s.unlockedCount = expRegistry.unlockedCount;
    s.definedCount = expRegistry.definedCount;
    s.earnedPoints = expRegistry.earnedPoints;
    s.availablePoints = expRegistry.availablePoints;
    s.runCount = expRegistry.runCount;
    return s;
}

// Nothing is written before registration has found a game directory: without one the
// paths would be relative to wherever the game was started.
bool haveGameDirectory()
{
    return !expRegistry.gameDirectory.empty();
}

// Offsets inside a description record: id, title (21), description (101), padding (2).
const int titleOffset = 4;
// The title takes bytes 4–24, the description 25–125, and 126–127 are padding; 122 bytes are
// masked in all.
const int descriptionOffset = 25;
const int textBytes = 21 + 101;

} // namespace

void expMaskBytes(unsigned char* bytes, size_t count)
{
    // Applying this twice restores the bytes: 0x41 becomes 0xE4, and 0xE4 becomes 0x41 again.
    for (size_t i = 0; i < count; i++)
        bytes[i] ^= expMaskByte;
}

bool expSafeName(const std::string& name)
{
    // "a/b" and ".." are refused, while "..." and "" pass.
    if (name == "." || name == "..")
        return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void expEncodeAchievement(const AchievementRecord& record, unsigned char out[16])
{
    putInt32(out, record.id);
    putInt32(out + 4, record.points);
    putInt32(out + 8, record.flag);
    putInt32(out + 12, record.unlocked);
}

AchievementRecord expDecodeAchievement(const unsigned char in[16])
{
    AchievementRecord record;
    record.id = getInt32(in);
    record.points = getInt32(in + 4);
    record.flag = getInt32(in + 8);
    record.unlocked = getInt32(in + 12);
    return record;
}

void expEncodeDescription(const DescriptionRecord& record, unsigned char out[128])
{
    // Zeroing first keeps the two padding bytes zero. The zero bytes after each text lie inside
    // the masked span, so they are stored as 0xA5.
    std::memset(out, 0, expDescriptionRecordSize);
    putInt32(out, record.id);
    std::memcpy(out + titleOffset, record.title, sizeof record.title);
    std::memcpy(out + descriptionOffset, record.description, sizeof record.description);
    expMaskBytes(out + titleOffset, textBytes);
}

DescriptionRecord expDecodeDescription(const unsigned char in[128])
{
    unsigned char plain[textBytes];
    // Unmasked in a local copy, so the caller's bytes are left untouched.
    std::memcpy(plain, in + titleOffset, textBytes);
    expMaskBytes(plain, textBytes);
    DescriptionRecord record;
    record.id = getInt32(in);
    std::memcpy(record.title, plain, sizeof record.title);
    std::memcpy(record.description, plain + sizeof record.title, sizeof record.description);
    // Another program may have filled a field to its end; the texts end inside it.
    record.title[sizeof record.title - 1] = 0;
    record.description[sizeof record.description - 1] = 0;
    return record;
}

bool expReadSummaryFile(const std::string& path, ExpSummary& summary)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return false;
    unsigned char bytes[expSummarySize];
    size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    // Counters the file does not cover keep whatever the caller passed in. Example: a 10-byte file
    // sets only the first two, since the third needs 12 bytes.
    int32_t* fields[5] = {&summary.unlockedCount, &summary.definedCount, &summary.earnedPoints,
                          &summary.availablePoints, &summary.runCount};
    // Only the counters the file holds whole are taken.
    for (size_t i = 0; i < 5 && (i + 1) * 4 <= got; i++)
        *fields[i] = getInt32(bytes + i * 4);
    return true;
}

bool expWriteSummaryFile(const std::string& path, const ExpSummary& summary)
{
    unsigned char bytes[expSummarySize];
    putInt32(bytes, summary.unlockedCount);
    putInt32(bytes + 4, summary.definedCount);
    putInt32(bytes + 8, summary.earnedPoints);
    putInt32(bytes + 12, summary.availablePoints);
    putInt32(bytes + 16, summary.runCount);
    // Always 20 bytes, replacing the file whole.
    return writeFileAtomically(path, bytes, sizeof bytes);
}

bool expReadAchievementFile(const std::string& path, std::vector<AchievementRecord>& records)
{
    return readRecordFile(path, expAchievementRecordSize, expDecodeAchievement, records);
}

bool expWriteAchievementFile(const std::string& path, const std::vector<AchievementRecord>& records)
{
    // An empty list writes an empty file; the old contents are not kept.
    std::vector<unsigned char> bytes(records.size() * expAchievementRecordSize);
    for (size_t i = 0; i < records.size(); i++)
        expEncodeAchievement(records[i], &bytes[i * expAchievementRecordSize]);
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

bool expReadDescriptionFile(const std::string& path, std::vector<DescriptionRecord>& records)
{
    return readRecordFile(path, expDescriptionRecordSize, expDecodeDescription, records);
}

bool expWriteDescriptionFile(const std::string& path, const std::vector<DescriptionRecord>& records)
{
    std::vector<unsigned char> bytes(records.size() * expDescriptionRecordSize);
    for (size_t i = 0; i < records.size(); i++)
        expEncodeDescription(records[i], &bytes[i * expDescriptionRecordSize]);
    return writeFileAtomically(path, bytes.data(), bytes.size());
}

bool expReadTitleFile(const std::string& path, std::string& title, std::string& author)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return false;
    std::string line;
    // Reads until readLimitedLine stops; a later title= or author= line overrides an earlier one.
    while (readLimitedLine(file, line)) {
        // Drops the CR left by the CR LF line endings that writeTitleFile uses.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 6, "title=") == 0)
            title = line.substr(6);
        else if (line.compare(0, 7, "author=") == 0)
            author = line.substr(7);
    }
    std::fclose(file);
    return true;
}

bool expReadFirstLine(const std::string& path, std::string& line)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return false;
    bool ok = readFirstLine(file, line);
    std::fclose(file);
    return ok;
}

bool expReadProfileConfigFile(const std::string& path, ExpProfileConfig& config)
{
    FILE* file = openFileForReading(path);
    if (!file)
        return false;
    std::string line;
    while (readLimitedLine(file, line)) {
        // The separator is the first "=" after the first character.
        size_t separator = line.size() > 1 ? line.find('=', 1) : std::string::npos;
        if (separator == std::string::npos)
            continue;
        std::string key = line.substr(0, separator);
        std::string value = line.substr(separator + 1);
        // Example: the value "fr " followed by a CR becomes "fr". The key is compared untrimmed.
        while (!value.empty() && (unsigned char)value.back() <= 0x20)
            value.pop_back();
        if (key == "lang") {
            config.hasLanguage = true;
            config.language = value;
        } else if (key == "name") {
            config.hasName = true;
            config.name = value;
        }
    }
    std::fclose(file);
    return true;
}

std::string expDescriptionPath(const std::string& gameDirectory, const std::string& language)
{
    if (!expSafeName(language))
        return "";
    // The empty name gives exp.desc.default; a name such as "../x" holds "/" and gives "".
    return gameDirectory + "exp.desc." + (language.empty() ? std::string("default") : language);
}

bool expReadActiveProfileName(const std::string& baseDirectory, std::string& name)
{
    std::string line;
    if (!expReadFirstLine(baseDirectory + "activeexp", line))
        return false;
    // A pointer written with CR LF still names its profile.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!expSafeName(line))
        return false;
    name = line;
    return true;
}

// --- The registry's routines --------------------------------------------------------

int readActiveProfile()
{
    std::string name;
    if (!expReadActiveProfileName(expRegistry.baseDirectory, name))
        return 0;
    // Every later path sits under this directory, which ends in a slash.
    expRegistry.profileDirectory = expRegistry.baseDirectory + name + "/";
    return 1;
}

int readProfileConfig()
{
    ExpProfileConfig config;
    // A profile without exp.cfg cannot register.
    if (!expReadProfileConfigFile(expRegistry.profileDirectory + "exp.cfg", config))
        return 0;
    if (config.hasLanguage) {
        // The profile's language is both the one asked for and the one whose texts are loaded
        // first.
        expRegistry.preferredLanguage = config.language;
        expRegistry.descriptionLanguage = config.language;
    }
    if (config.hasName)
        expRegistry.playerName = config.name;
    return 1;
}

void writeTitleFile()
{
    if (!haveGameDirectory())
        return;
    std::string path = expRegistry.gameDirectory + "exp.title";
    struct stat info;
    // An existing title file is left as it is, so the names from the first registration stay.
    if (::stat(path.c_str(), &info) == 0)
        return;
    std::string text = "title=" + expRegistry.gameTitle + "\r\nauthor=" + expRegistry.gameAuthor + "\r\n";
    writeFileAtomically(path, text.data(), text.size());
}

int readGameLanguage()
{
    if (!haveGameDirectory())
        return 0;
    FILE* file = openFileForReading(expRegistry.gameDirectory + "exp.lang");
    if (!file)
        return 0;
    std::string line;
    // Returns 1 once the file opens, even when its first line is too long and the language stays
    // as it was.
    if (readFirstLine(file, line))
        expRegistry.gameLanguage = line;
    std::fclose(file);
    return 1;
}

void writeGameLanguage()
{
    if (!haveGameDirectory())
        return;
    const std::string& name = expRegistry.gameLanguage;
    // Written without a line end; readGameLanguage takes the first line back.
    writeFileAtomically(expRegistry.gameDirectory + "exp.lang", name.data(), name.size());
}

int readSummary()
{
    if (!haveGameDirectory())
        return 0;
    // Starts from the current values, so counters missing from the file keep them.
    ExpSummary s = registrySummary();
    if (!expReadSummaryFile(expRegistry.gameDirectory + "exp.summary", s))
        return 0;
    expRegistry.unlockedCount = s.unlockedCount;
    expRegistry.definedCount = s.definedCount;
    expRegistry.earnedPoints = s.earnedPoints;
    expRegistry.availablePoints = s.availablePoints;
    expRegistry.runCount = s.runCount;
    return 1;
}

void writeSummary()
{
    if (!haveGameDirectory())
        return;
    expWriteSummaryFile(expRegistry.gameDirectory + "exp.summary", registrySummary());
    // The marker is empty, so there is nothing in it to lose: it is simply created.
    FILE* marker = std::fopen((expRegistry.profileDirectory + "update").c_str(), "wb");
    if (marker)
        std::fclose(marker);
}

int readAchievements()
{
    if (!haveGameDirectory())
        return 0;
    std::vector<AchievementRecord> loaded;
    if (!expReadAchievementFile(expRegistry.gameDirectory + "exp.dat", loaded))
        return 0;
    // Appended after what is there, never doubling an id already held.
    std::vector<AchievementRecord>& list = expRegistry.achievements;
    // Records already held, such as ones defined before this read, win over the file's records
    // with the same id.
    for (const AchievementRecord& record : loaded) {
        bool held = false;
        for (const AchievementRecord& existing : list)
            held = held || existing.id == record.id;
        if (!held)
            list.push_back(record);
    }
    return 1;
}

void writeAchievements()
{
    if (!haveGameDirectory())
        return;
    expWriteAchievementFile(expRegistry.gameDirectory + "exp.dat", expRegistry.achievements);
}

int readDescriptions()
{
    // Cleared first, so a failed read leaves no texts from the previous language.
    expRegistry.descriptions.clear();
    if (!haveGameDirectory())
        return 0;
    std::string path = registryDescriptionPath(expRegistry.descriptionLanguage);
    if (path.empty())
        return 0;
    return expReadDescriptionFile(path, expRegistry.descriptions) ? 1 : 0;
}

void writeDescriptions(const std::string& language)
{
    if (!haveGameDirectory())
        return;
    std::string path = registryDescriptionPath(language);
    if (path.empty())
        return;
    // The records stay plain in memory; the masking is applied to the bytes written.
    expWriteDescriptionFile(path, expRegistry.descriptions);
}

void readBmpSize(const char* path, int32_t& width, int32_t& height)
{
    if (!path)
        return;
    FILE* file = openFileForReading(path);
    if (!file)
        return;
    unsigned char bytes[8];
    // Offset 18 of a BMP holds the width and then the height as 32-bit little-endian values. A
    // short read leaves the missing values unchanged.
    if (std::fseek(file, 18, SEEK_SET) == 0) {
        size_t got = std::fread(bytes, 1, sizeof bytes, file);
        if (got >= 4)
            width = getInt32(bytes);
        if (got >= 8)
            height = getInt32(bytes + 4);
    }
    std::fclose(file);
}

bool copyIconFile(const char* source, const std::string& destination)
{
    // An icon is a few kilobytes; anything past this is not one and is not copied.
    const size_t largestIcon = 16u * 1024 * 1024;
    if (!source || destination.empty())
        return false;
    FILE* file = openFileForReading(source);
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t got;
    bool ok = true;
    // Reads in 4 KiB chunks. Passing 16 MiB stops the loop and refuses the copy, as does a read
    // error. An empty source gives an empty icon file.
    while (ok && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > largestIcon)
            ok = false;
        else
            bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (std::ferror(file))
        ok = false;
    std::fclose(file);
    return ok && writeFileAtomically(destination, bytes.data(), bytes.size());
}
