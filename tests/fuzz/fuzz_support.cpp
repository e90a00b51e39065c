/*
 * Gives the fuzz targets one scratch directory per process, made on first use, and a writer that
 * puts input bytes into a named file under it. The writer aborts when the file cannot be opened.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

const std::string& fuzzDirectory()
{
    static std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vexmoor-fuzz-XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return dir;
}

std::string writeFuzzFile(const std::string& name, const uint8_t* data, size_t size)
{
    std::string path = fuzzDirectory() + "/" + name;
    size_t slash = path.rfind('/');
    // Only the last directory level is made, and it may already exist; a deeper name needs its
    // parents made first.
    mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}
