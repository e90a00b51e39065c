#pragma once
// Shared pieces of the unit tests: a screen to draw into and a clean game state.

#include <SDL.h>
#include <cstdint>
#include <initializer_list>
#include <string>

// Makes `screen` a 320x240 16-bit surface (once) and clears it to black.
void useTestScreen();
// The colour of a screen pixel as red, green, blue (each rounded down to 5/6 bits).
uint32_t screenPixel(int x, int y);
// The 16-bit value a colour becomes on the screen.
uint32_t screenColour(int red, int green, int blue);

// A fresh temporary directory, removed with everything in it by its destructor.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
};

// Runs the body with the working directory changed to `dir`, then changes back.
struct InDirectory {
    std::string previous;
    explicit InDirectory(const std::string& dir);
    ~InDirectory();
};

// What readWholeFile gives for a file that cannot be opened.
extern const std::string missingFile;
// A file's bytes, or missingFile.
std::string readWholeFile(const std::string& path);
// Little-endian 32-bit words, as the store's and the BMP's headers hold them.
std::string int32Bytes(std::initializer_list<int32_t> values);
// A 24 x 24 BMP, 24 bits per pixel, of one shade, so that each version of an icon
// has its own bytes.
std::string iconBytes(unsigned char shade);
