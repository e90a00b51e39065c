// Rewriting files whole: the new content appears at once or not at all, and reading
// refuses anything that is not a plain file.

#include "persist/atomic_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace {

// Lists the names in a directory other than . and .., or an empty set when it cannot be opened.
// The tests compare this list to prove that no temporary file is left.
std::set<std::string> entries(const std::string& path)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return names;
    while (struct dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporaryBehind)
{
    TempDir dir;
    dir.write("data", "an older and much longer content");
    // The length is given, so the embedded NUL stays and the string holds 9 bytes.
    const std::string fresh("new\0bytes", 9);
    // The new content is shorter than the old, so a partial overwrite would leave old bytes at the
    // end.
    ASSERT_TRUE(writeFileAtomically(dir.file("data"), fresh.data(), fresh.size()));
    EXPECT_EQ(dir.read("data"), fresh);
    // A zero-length write still creates the file.
    ASSERT_TRUE(writeFileAtomically(dir.file("empty"), "", 0));
    EXPECT_EQ(dir.read("empty"), "");
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"data", "empty"}));
}

TEST(AtomicFile, RelativePathsWriteIntoTheWorkingDirectory)
{
    TempDir dir;
    // Here the temporary directory is the working directory, so the relative name lands inside it.
    InDirectory in(dir.path);
    ASSERT_TRUE(writeFileAtomically("plain.cfg", "x", 1));
    EXPECT_EQ(dir.read("plain.cfg"), "x");
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"plain.cfg"}));
}

TEST(AtomicFile, AFailedWriteLeavesTheOldContentAndNoTemporary)
{
    TempDir dir;
    ::mkdir(dir.file("taken").c_str(), 0755);
    dir.write("taken/inside", "kept");
    struct Case { std::string path; const char* why; };
    const Case cases[] = {
        {dir.file("missing/data"), "its directory does not exist"},
        {dir.file("taken"), "a directory stands at the path"},
        {dir.file("taken/"), "the path names a directory"},
        {"", "no path"},
    };
    // Each case must fail, and nothing under the temporary directory may change.
    for (const Case& c : cases) {
        EXPECT_FALSE(writeFileAtomically(c.path, "new", 3)) << c.why;
    }
    EXPECT_EQ(dir.read("taken/inside"), "kept");
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"taken"}));
    EXPECT_EQ(entries(dir.file("taken")), (std::set<std::string>{"inside"}));
}

// A write that fails half way (here: the file size limit, as a full card would) must
// not touch the old file.
TEST(AtomicFile, AWriteCutShortLeavesTheOldContent)
{
    TempDir dir;
    dir.write("stats.dat", "old content");
    const std::string big(64 * 1024, 'n');

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // process.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // A limit of 1024 bytes is far below the 64 KiB being written, so the write is cut short.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = writeFileAtomically(dir.file("stats.dat"), big.data(), big.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are restored before any expectation runs, so the rest of the test
    // and later tests run without them.
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(dir.read("stats.dat"), "old content");
    EXPECT_EQ(entries(dir.path), (std::set<std::string>{"stats.dat"}));
}

TEST(AtomicFile, AReadOnlyDirectoryRefusesTheWrite)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not hold back root";
    TempDir dir;
    dir.write("data", "old");
    ::chmod(dir.path.c_str(), 0555);
    EXPECT_FALSE(writeFileAtomically(dir.file("data"), "new", 3));
    ::chmod(dir.path.c_str(), 0755);
    EXPECT_EQ(dir.read("data"), "old");
}

TEST(OpenFileForReading, OnlyPlainFilesOpen)
{
    TempDir dir;
    dir.write("plain", "abc");
    ::mkdir(dir.file("directory").c_str(), 0755);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0644), 0);
    // The link's target is relative, so it resolves to "plain" inside the same directory.
    ASSERT_EQ(::symlink("plain", dir.file("link").c_str()), 0);

    FILE* file = openFileForReading(dir.file("plain"));
    ASSERT_NE(file, nullptr);
    char buffer[4] = {};
    EXPECT_EQ(std::fread(buffer, 1, 3, file), 3u);
    EXPECT_STREQ(buffer, "abc");
    std::fclose(file);

    file = openFileForReading(dir.file("link"));
    EXPECT_NE(file, nullptr) << "a link to a plain file is a plain file";
    if (file)
        std::fclose(file);

    // A pipe with no writer would block an ordinary open for ever.
    for (const char* name : {"directory", "pipe", "missing"})
        EXPECT_EQ(openFileForReading(dir.file(name)), nullptr) << name;
    // An empty path is refused, as a missing file is.
    EXPECT_EQ(openFileForReading(""), nullptr);
}

TEST(ReadLimitedLine, SplitsAtLineFeedsAndStopsAtAnOverlongLine)
{
    TempDir dir;
    // The lines are "one" with a CR, an empty line, "two", 1023 a's, 1024 b's, and then "after",
    // which is never reached.
    dir.write("text", "one\r\n\ntwo\n" + std::string(1023, 'a') + "\n" + std::string(1024, 'b') +
                          "\nafter\n");
    FILE* file = openFileForReading(dir.file("text"));
    ASSERT_NE(file, nullptr);
    std::string line;
    ASSERT_TRUE(readLimitedLine(file, line));
    // Only the line feed ends a line; the carriage return stays in it.
    EXPECT_EQ(line, "one\r");
    ASSERT_TRUE(readLimitedLine(file, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(readLimitedLine(file, line));
    EXPECT_EQ(line, "two");
    ASSERT_TRUE(readLimitedLine(file, line));
    // 1023 bytes is the longest line that is accepted.
    EXPECT_EQ(line.size(), 1023u);
    EXPECT_FALSE(readLimitedLine(file, line)) << "a 1024-byte line ends the reading";
    std::fclose(file);

    dir.write("last", "no line end");
    file = openFileForReading(dir.file("last"));
    ASSERT_NE(file, nullptr);
    // A last line with no line feed is still returned, and the next call reports the end.
    ASSERT_TRUE(readLimitedLine(file, line));
    EXPECT_EQ(line, "no line end");
    EXPECT_FALSE(readLimitedLine(file, line));
    std::fclose(file);
}

} // namespace
