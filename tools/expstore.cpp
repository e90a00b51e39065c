// expstore: the desktop's stand-in for the console's profile manager and viewer. It
// makes player profiles, chooses the active one, and shows what the games have written
// into the achievement store, reading the files through the achievement library itself.

#include "achievements/exp.h"
#include "persist/atomic_file.h"
#include "platform/store_root.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// The store's texts are Latin-1, as the games draw them; a desktop terminal speaks UTF-8.
static void say(const char* format, ...)
{
    // The text is formatted into a 4096-byte buffer, and vsnprintf cuts longer output short. Then
    // each byte is re-encoded: bytes below 0x80 pass through, and every other byte becomes a
    // two-byte UTF-8 sequence. For example, 0xE9 becomes 0xC3 0xA9.
    va_list args;
    va_start(args, format);
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string out;
    for (const unsigned char* p = (const unsigned char*)buffer; *p; p++) {
        if (*p < 0x80) {
            out += (char)*p;
        } else {
            // For a byte of 0x80 or more, the top two bits go into the lead byte, which is
            // therefore 0xC2 or 0xC3. The low six bits go into a 0x80 continuation byte.
            out += (char)(0xC0 | *p >> 6);
            out += (char)(0x80 | (*p & 0x3F));
        }
    }
    std::fputs(out.c_str(), stdout);
}

// A name typed in a UTF-8 terminal ("Français") becomes the Latin-1 the store and the
// language packs use, when every character has a Latin-1 form; otherwise it stays as it is.
static std::string latin1FromUtf8(const std::string& text)
{
    // Only two-byte sequences led by 0xC2 or 0xC3 (U+0080 to U+00FF) can be mapped. Any other
    // non-ASCII byte, such as a three-byte character, a stray continuation byte or a sequence cut
    // off at the end, makes the function return the input untouched, so its result is never half
    // converted.
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = (unsigned char)text[i];
        if (c < 0x80) {
            out += (char)c;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size() &&
                   ((unsigned char)text[i + 1] & 0xC0) == 0x80) {
            // The lead byte's low two bits become the top two bits of the result. For example,
            // 0xC3 0xA7 gives (0x03 << 6) | 0x27 = 0xE7.
            out += (char)(((c & 0x03) << 6) | ((unsigned char)text[i + 1] & 0x3F));
            // Skips the continuation byte that has just been consumed.
            i++;
        } else {
            return text;
        }
    }
    return out;
}

namespace {

// The text --help prints; its exit statuses match exitFailed and exitUsage below.
const char* const usageText =
    "Usage: expstore [--store DIR] COMMAND [ARGUMENTS]\n"
    "\n"
    "Looks after the achievement store that Vexmoor shares with the maker's other games.\n"
    "\n"
    "Commands:\n"
    "  create PROFILE --name PLAYER [--lang LANGUAGE]\n"
    "                       make a player profile and make it the active one\n"
    "  use PROFILE          make an existing profile the active one\n"
    "  list                 the games of the active profile with their points\n"
    "  show GAME [--lang LANGUAGE]\n"
    "                       the achievements of one game of the active profile (GAME is\n"
    "                       its directory as 'list' shows it, e.g. orlenk_vexmoor); texts\n"
    "                       in LANGUAGE, by default in the profile's language\n"
    "\n"
    "Options:\n"
    "  --store DIR          the store's root; by default $VEXMOOR_STORE, else\n"
    "                       $XDG_DATA_HOME/exp/, else ~/.local/share/exp/\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 on success, 1 when the command failed, 2 for a wrong command line.\n";

const int exitFailed = 1;
const int exitUsage = 2;

// Holds the parsed command line. Each have* flag tells an option that was not given apart from one
// given with an empty value. words[0] is the command, and the rest are its positional arguments.
struct Options {
    std::string store;
    bool haveStore = false;
    std::string name;
    bool haveName = false;
    std::string language;
    bool haveLanguage = false;
    std::vector<std::string> words;
};

// Returns the status so that callers can write "return fail(...)". The status defaults to
// exitFailed, and callers pass exitUsage for command-line mistakes.
int fail(const std::string& message, int status = exitFailed)
{
    std::fprintf(stderr, "expstore: %s\n", message.c_str());
    return status;
}

// A CR or LF in a name would break the line it is written into, such as the "name=" line of
// exp.cfg or the single line of activeexp.
bool hasControlBytes(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A name that becomes a directory of the store, and the first line of "activeexp".
bool validComponent(const std::string& name)
{
    // Names that pass here are appended straight to the store root as path components.
    // expSafeName's test is widened with checks for empty names and control bytes.
    return !name.empty() && expSafeName(name) && !hasControlBytes(name);
}

bool isDirectory(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to a directory also counts as a directory.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates a directory and every missing one above it.
bool makeDirectories(const std::string& path)
{
    // Creates each prefix that ends at a '/' and the whole path, skipping the bare root. For
    // "/a/b/", that means mkdir of "/a/" and then "/a/b/". EEXIST is accepted, so parts that
    // already exist pass.
    std::string partial;
    for (size_t i = 0; i < path.size(); i++) {
        partial.push_back(path[i]);
        if ((path[i] == '/' || i + 1 == path.size()) && partial != "/") {
            if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    // EEXIST is also returned when a plain file stands in the way, so the final path is checked to
    // be a real directory.
    return isDirectory(path);
}

bool writeText(const std::string& path, const std::string& text)
{
    return writeFileAtomically(path, text.data(), text.size());
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Every argument is validated before anything on disk changes. After that the order is: store
// root, profile directory, exp.cfg, and last the activeexp pointer.
int createProfile(const std::string& root, const Options& options)
{
    if (options.words.size() != 2)
        return fail("create needs exactly one PROFILE (see --help)", exitUsage);
    const std::string& profile = options.words[1];
    if (!validComponent(profile))
        return fail("invalid profile name " + quoted(profile) +
                        ": it must not be empty, \".\" or \"..\", or hold \"/\" or control characters",
                    exitUsage);
    if (!options.haveName)
        return fail("create needs --name PLAYER", exitUsage);
    if (hasControlBytes(options.name))
        return fail("invalid player name: it must not hold control characters", exitUsage);
    // The language later becomes part of description file paths, so it gets the same checks as a
    // path component.
    if (options.haveLanguage && (!expSafeName(options.language) || hasControlBytes(options.language)))
        return fail("invalid language name " + quoted(options.language), exitUsage);

    if (!makeDirectories(root))
        return fail("cannot create the store " + root + ": " + std::strerror(errno));
    std::string directory = root + profile;
    struct stat info;
    // Any existing entry, whether a file or a directory, blocks creation, so an existing profile
    // is never overwritten.
    if (::stat(directory.c_str(), &info) == 0)
        return fail("profile " + quoted(profile) + " already exists (make it active with 'expstore use " +
                    profile + "')");
    if (::mkdir(directory.c_str(), 0755) != 0)
        return fail("cannot create " + directory + ": " + std::strerror(errno));

    // exp.cfg has CRLF-ended lines. The lang line is written only when --lang was given; otherwise
    // 'list' shows "(none)" and 'show' falls back on the game's default language.
    std::string config = "name=" + options.name + "\r\n";
    if (options.haveLanguage)
        config += "lang=" + options.language + "\r\n";
    if (!writeText(directory + "/exp.cfg", config))
        return fail("cannot write " + directory + "/exp.cfg: " + std::strerror(errno));
    // A plain LF: every reader of the pointer takes the line up to it as the name.
    if (!writeText(root + "activeexp", profile + "\n"))
        return fail("cannot write " + root + "activeexp: " + std::strerror(errno));
    say("created profile %s for player %s; it is now the active profile\n", profile.c_str(),
                options.name.c_str());
    return 0;
}

// Only repoints activeexp. The profile needs just a directory; its exp.cfg is not checked.
int useProfile(const std::string& root, const Options& options)
{
    if (options.words.size() != 2)
        return fail("use needs exactly one PROFILE (see --help)", exitUsage);
    const std::string& profile = options.words[1];
    if (!validComponent(profile))
        return fail("invalid profile name " + quoted(profile), exitUsage);
    if (!isDirectory(root + profile))
        return fail("no profile " + quoted(profile) + " in " + root);
    if (!writeText(root + "activeexp", profile + "\n"))
        return fail("cannot write " + root + "activeexp: " + std::strerror(errno));
    say("%s is now the active profile\n", profile.c_str());
    return 0;
}

// The active profile's directory, or an error already reported.
bool activeProfile(const std::string& root, std::string& profile, std::string& directory)
{
    if (!expReadActiveProfileName(root, profile)) {
        fail("no active profile in " + root + " (make one with 'expstore create')");
        return false;
    }
    directory = root + profile + "/";
    if (!isDirectory(directory)) {
        fail("the active profile " + quoted(profile) + " has no directory in " + root);
        return false;
    }
    return true;
}

// The read results are not checked, so a missing exp.cfg, title or summary file still lets the
// listing go on. It prints whatever values the reads leave in place.
int listGames(const std::string& root, const Options& options)
{
    if (options.words.size() != 1)
        return fail("list takes no arguments (see --help)", exitUsage);
    std::string profile, directory;
    if (!activeProfile(root, profile, directory))
        return exitFailed;
    ExpProfileConfig config;
    expReadProfileConfigFile(directory + "exp.cfg", config);

    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return fail("cannot read " + directory + ": " + std::strerror(errno));
    std::vector<std::string> games;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // Only subdirectories count as games, so the profile's own exp.cfg file is skipped.
        if (name != "." && name != ".." && isDirectory(directory + name))
            games.push_back(name);
    }
    ::closedir(dir);
    // Sorting makes the output order stable, since readdir gives no fixed order.
    std::sort(games.begin(), games.end());

    say("profile %s, player %s, language %s\n", profile.c_str(), config.name.c_str(),
                config.language.empty() ? "(none)" : config.language.c_str());
    if (games.empty())
        say("no games yet\n");
    for (const std::string& game : games) {
        std::string gameDirectory = directory + game + "/";
        std::string title, author;
        expReadTitleFile(gameDirectory + "exp.title", title, author);
        ExpSummary summary;
        expReadSummaryFile(gameDirectory + "exp.summary", summary);
        say("%s  %s by %s  %d/%d points  %d/%d unlocked\n", game.c_str(), title.c_str(),
                    author.c_str(), summary.earnedPoints, summary.availablePoints,
                    summary.unlockedCount, summary.definedCount);
    }
    return 0;
}

int showGame(const std::string& root, const Options& options)
{
    if (options.words.size() != 2)
        return fail("show needs exactly one GAME (see --help)", exitUsage);
    const std::string& game = options.words[1];
    if (!validComponent(game))
        return fail("invalid game name " + quoted(game), exitUsage);
    if (options.haveLanguage && !expSafeName(options.language))
        return fail("invalid language name " + quoted(options.language), exitUsage);
    std::string profile, directory;
    if (!activeProfile(root, profile, directory))
        return exitFailed;
    std::string gameDirectory = directory + game + "/";
    if (!isDirectory(gameDirectory))
        return fail("no game " + quoted(game) + " in profile " + quoted(profile) + " (see 'expstore list')");

    std::vector<AchievementRecord> achievements;
    // Rows are printed in the order of the records in exp.dat.
    expReadAchievementFile(gameDirectory + "exp.dat", achievements);

    // The language as the library itself would choose it: the one asked for, else the
    // profile's, falling back on the game's default language.
    std::string language;
    std::vector<DescriptionRecord> descriptions;
    // A language asked for explicitly must have a description file. There is no fallback in that
    // case.
    if (options.haveLanguage) {
        language = options.language;
        if (!expReadDescriptionFile(expDescriptionPath(gameDirectory, language), descriptions))
            return fail("game " + quoted(game) + " has no texts in language " + quoted(language));
    } else {
        ExpProfileConfig config;
        expReadProfileConfigFile(directory + "exp.cfg", config);
        language = config.language;
        std::string path = expDescriptionPath(gameDirectory, language);
        // An empty path or an unreadable file falls back on the language named on the first line
        // of exp.lang.
        if (path.empty() || !expReadDescriptionFile(path, descriptions)) {
            expReadFirstLine(gameDirectory + "exp.lang", language);
            // Cleared before the second read so that only the fallback language's records are
            // used.
            descriptions.clear();
            // The result is ignored. Without texts, each row still prints with an empty title and
            // description.
            expReadDescriptionFile(expDescriptionPath(gameDirectory, language), descriptions);
        }
    }

    std::string title, author;
    expReadTitleFile(gameDirectory + "exp.title", title, author);
    ExpSummary summary;
    expReadSummaryFile(gameDirectory + "exp.summary", summary);
    say("%s by %s, language %s: %d/%d points, %d/%d unlocked\n", title.c_str(), author.c_str(),
                language.empty() ? "default" : language.c_str(), summary.earnedPoints,
                summary.availablePoints, summary.unlockedCount, summary.definedCount);
    say(" id points unlocked  title: description\n");
    for (const AchievementRecord& a : achievements) {
        // A linear search through the descriptions for each achievement. If two records share an
        // id, the last one wins.
        const DescriptionRecord* texts = nullptr;
        for (const DescriptionRecord& d : descriptions)
            if (d.id == a.id)
                texts = &d;
        say("%3d %6d %-8s  %s: %s\n", a.id, a.points, a.unlocked ? "yes" : "no",
                    texts ? texts->title : "", texts ? texts->description : "");
    }
    return 0;
}

// Reads the value of an option that takes one.
bool takeValue(int argc, char** argv, int& i, std::string& value)
{
    // i is moved onto the value, so main's loop does not take the value for a word. A value
    // starting with '-' is accepted as it stands, e.g. "--name -x".
    if (i + 1 >= argc)
        return false;
    value = argv[++i];
    return true;
}

} // namespace

// All arguments are parsed first, so options may come before or after the command. Checks that
// depend on the command and the dispatch follow.
int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usageText, stdout);
            return 0;
        }
        bool ok = true;
        if (arg == "--store")
            ok = options.haveStore = takeValue(argc, argv, i, options.store);
        else if (arg == "--name")
            ok = options.haveName = takeValue(argc, argv, i, options.name);
        else if (arg == "--lang")
            ok = options.haveLanguage = takeValue(argc, argv, i, options.language);
        else if (arg.size() > 1 && arg[0] == '-')
            return fail("unknown option " + arg + " (see --help)", exitUsage);
        else
            options.words.push_back(arg);
        if (!ok)
            return fail(arg + " needs a value (see --help)", exitUsage);
    }
    if (options.words.empty())
        return fail("no command given (see --help)", exitUsage);
    // Converted after parsing so that the player name and language reach the store in Latin-1.
    // Profile and game words are not converted.
    options.name = latin1FromUtf8(options.name);
    options.language = latin1FromUtf8(options.language);

    const std::string& command = options.words[0];
    if (options.haveName && command != "create")
        return fail("--name belongs to the create command", exitUsage);
    if (options.haveLanguage && command != "create" && command != "show")
        return fail("--lang belongs to the create and show commands", exitUsage);

    // An explicit --store always takes precedence; otherwise desktopStoreRoot supplies the root.
    std::string root = options.haveStore ? options.store : desktopStoreRoot();
    if (options.haveStore && root.empty())
        return fail("--store needs a directory", exitUsage);
    if (root.empty())
        return fail("no store: set VEXMOOR_STORE or HOME, or give --store DIR");
    // The trailing slash lets every later path be built by appending a name to root.
    if (root.back() != '/')
        root += '/';

    if (command == "create")
        return createProfile(root, options);
    if (command == "use")
        return useProfile(root, options);
    if (command == "list")
        return listGames(root, options);
    if (command == "show")
        return showGame(root, options);
    return fail("unknown command " + quoted(command) + " (see --help)", exitUsage);
}
