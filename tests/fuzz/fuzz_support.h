#pragma once
// What the fuzz targets share: a scratch directory that lives for the whole run.

#include <cstddef>
#include <cstdint>
#include <string>

// A directory of the run's own, created on first use (under $TMPDIR or /tmp).
const std::string& fuzzDirectory();
// Writes the bytes to a file under the scratch directory and returns its path.
std::string writeFuzzFile(const std::string& name, const uint8_t* data, size_t size);
