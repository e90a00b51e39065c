#pragma once
// Rewriting a file whole without ever leaving it half written: the new content goes to
// a temporary file in the same directory, is flushed to the card, and is renamed over
// the old file. A failure at any step leaves the old file as it was.

#include <cstddef>
#include <cstdio>
#include <string>

bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// The steps of a rewrite, in the order they happen.
enum class WriteStep { Open, Write, Sync, Close, Rename };
const int writeStepCount = 5;

// For the tests: when set, it is asked before each step of every rewrite, with the path
// being rewritten, and a nonzero answer makes that step fail with that errno value, as a
// full card, an I/O error or a read-only store would. A failing Write step has put the
// first half of the bytes in the temporary file, as a card filling up part way does.
// Null in the game, where it costs one test of a pointer per step.
extern int (*writeFaultHook)(WriteStep step, const std::string& path);

// Opens a plain file for binary reading. Anything else at the path (a directory, a pipe
// that would block, a device) counts as a file that cannot be opened: null.
FILE* openFileForReading(const std::string& path);

// Reads one line without its LF. False at the end of the file, and also when the line
// holds more than `limit` bytes, which ends the reading of the file there.
bool readLimitedLine(FILE* file, std::string& line, size_t limit = 1023);
