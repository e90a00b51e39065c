// An icon of any bytes: its size as the library reads it from the BMP header, and the
// copy into the store that an icon of one side of 24 pixels gets, byte for byte.
#include "achievements/exp.h"
#include "fuzz_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int32_t headerWord(const uint8_t* data, size_t offset)
{
    uint32_t word = 0;
    for (size_t i = 0; i < 4; i++)
        word |= (uint32_t)data[offset + i] << (8 * i);
    return (int32_t)word;
}

std::string readAll(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "<missing>";
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// One registration for the whole run: the icons are copied into its game directory.
void registerOnce()
{
    const std::string pointer = "p1\n", config = "name=ace\n";
    writeFuzzFile("store/activeexp", (const uint8_t*)pointer.data(), pointer.size());
    writeFuzzFile("store/p1/exp.cfg", (const uint8_t*)config.data(), config.size());
    expReset();
    expSetBaseDirectory((fuzzDirectory() + "/store").c_str());
    if (expRegister("Orlenk", "Vexmoor") == 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (registerOnce(), true);
    (void)ready;
    std::string path = writeFuzzFile("icon.bmp", data, size);

    // The sizes are the two words at 18 and 22; a file too short for one leaves it be.
    const int32_t untouched = -12345;
    int32_t width = untouched, height = untouched;
    readBmpSize(path.c_str(), width, height);
    if (width != (size >= 22 ? headerWord(data, 18) : untouched))
        std::abort();
    if (height != (size >= 26 ? headerWord(data, 22) : untouched))
        std::abort();

    const std::string copy = expRegistry.gameDirectory + "001";
    ::unlink(copy.c_str());
    bool accepted = width == 24 || height == 24;
    if (expSetIcon(1, path.c_str()) != (accepted ? 1 : 0))
        std::abort();
    std::string copied = readAll(copy);
    if (accepted ? copied != std::string((const char*)data, size) : copied != "<missing>")
        std::abort();
    return 0;
}
