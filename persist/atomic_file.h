#pragma once
// Rewriting a file whole without ever leaving it half written: the new content goes to
// a temporary file in the same directory, is flushed to the card, and is renamed over
// the old file. A failure at any step leaves the old file as it was.

#include <cstddef>
#include <cstdio>
#include <string>

bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Opens a plain file for binary reading. Anything else at the path (a directory, a pipe
// that would block, a device) counts as a file that cannot be opened: null.
FILE* openFileForReading(const std::string& path);

// Reads one line without its LF. False at the end of the file, and also when the line
// holds more than `limit` bytes, which ends the reading of the file there.
bool readLimitedLine(FILE* file, std::string& line, size_t limit = 1023);
