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
    if (!screen)
        screen = SDL_CreateRGBSurface(0, screenWidth, screenHeight, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(screen, nullptr, 0);
}

uint32_t screenPixel(int x, int y)
{
    SDL_LockSurface(screen);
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
    path = made ? made : "/tmp";
}

static int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

TempDir::~TempDir()
{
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
