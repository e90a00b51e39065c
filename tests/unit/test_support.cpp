/*
 * Shared helpers for the unit tests. They set up the environment before any test runs, provide a
 * 16-bit screen surface with pixel readback, a self-deleting temporary directory with file read
 * and write, and a scoped change of working directory. They also build little-endian words and a
 * small BMP. The screen helpers all use the global screen, so useTestScreen must run before
 * screenPixel or screenColour.
 */
#include "test_support.h"

#include "shell/shell.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <unistd.h>

// Every unit test runs headless and knows where the programs are.
static const bool environmentReady = [] {
    // The last argument 0 keeps any value already in the environment, so a run can override these.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#ifdef VEXMOOR_SIM_PATH
    setenv("VEXMOOR_SIM", VEXMOOR_SIM_PATH, 0);
    setenv("VEXMOOR_EXPSTORE", VEXMOOR_EXPSTORE_PATH, 0);
    setenv("VEXMOOR_GAME", VEXMOOR_GAME_PATH, 0);
#endif
    return true;
}();

void useTestScreen()
{
    // Made once and then reused; the masks give the 5-6-5 red, green, blue layout.
    if (!screen)
        screen = SDL_CreateRGBSurface(0, screenWidth, screenHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(screen, nullptr, 0);
}

uint32_t screenPixel(int x, int y)
{
    SDL_LockSurface(screen);
    // pitch counts bytes, so halving it gives the number of pixels per row for 2-byte pixels.
    uint16_t value = ((uint16_t*)screen->pixels)[y * (screen->pitch / 2) + x];
    SDL_UnlockSurface(screen);
    return value;
}

uint32_t screenColour(int red, int green, int blue)
{
    return SDL_MapRGB(screen->format, (Uint8)red, (Uint8)green, (Uint8)blue);
}

TempDir::TempDir()
{
    char pattern[] = "/tmp/vexmoor-test-XXXXXX";
    char* made = mkdtemp(pattern);
    // If mkdtemp fails, the path falls back to /tmp, which the destructor then leaves alone.
    path = made ? made : "/tmp";
}

static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

TempDir::~TempDir()
{
    // FTW_DEPTH visits a directory's contents before the directory itself, so each remove meets an
    // empty directory. FTW_PHYS removes symlinks rather than following them.
    if (path != "/tmp")
        nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string TempDir::read(const std::string& name) const
{
    // A missing file reads as an empty string here, unlike readWholeFile, which gives missingFile.
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

InDirectory::InDirectory(const std::string& dir)
{
    char buffer[4096];
    previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
    if (chdir(dir.c_str()) != 0)
        std::abort();
}

InDirectory::~InDirectory()
{
    if (chdir(previous.c_str()) != 0)
        std::abort();
}

const std::string missingFile = "<missing>";

std::string readWholeFile(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return missingFile;
    std::string bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

std::string int32Bytes(std::initializer_list<int32_t> values)
{
    std::string bytes;
    for (int32_t v : values)
        for (int i = 0; i < 4; i++)
            bytes.push_back((char)(((uint32_t)v >> (8 * i)) & 0xFF));
    return bytes;
}

std::string iconBytes(unsigned char shade)
{
    // Each row is 72 bytes, already a multiple of four, so the pixel data needs no padding. It
    // comes to 1728 bytes, making the file 1782 bytes after its 54-byte header.
    const int32_t row = 24 * 3;
    std::string bytes = "BM" + int32Bytes({54 + row * 24, 0, 54, 40, 24, 24});
    bytes += std::string("\x01\x00\x18\x00", 4);
    bytes += int32Bytes({0, row * 24, 2835, 2835, 0, 0});
    bytes += std::string(row * 24, (char)shade);
    return bytes;
}
