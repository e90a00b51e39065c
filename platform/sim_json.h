#pragma once
// A small writer for the simulator's one-line JSON state dump.

#include <cstdint>
#include <string>

struct JsonOut {
    std::string text;
    bool needComma = false;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Starts a member of the current object; the value follows.
    void key(const char* name);
    void value(int64_t number);
    // 17 significant digits, so the number reads back exactly.
    void value(double number);
    void value(float number);
    void value(const char* text);
    void value(const std::string& s) { value(s.c_str()); }

    template <typename T> void field(const char* name, T v) { key(name); value(v); }
    void field(const char* name, int v) { key(name); value((int64_t)v); }
    void field(const char* name, unsigned v) { key(name); value((int64_t)v); }
};

// Each part of the game adds its own members to the dump's one object.
void dumpShellState(JsonOut& out);
void dumpScreensState(JsonOut& out);
void dumpGameState(JsonOut& out);
void dumpWorldState(JsonOut& out);
void dumpAchievementState(JsonOut& out);

// The whole dump for the frame just shown, one line with no newline. For a checksum the
// ticks come from the frame's start, so that making it reads no clock.
std::string dumpState(long frame, bool forChecksum = false);
