#pragma once
// Recordings of real sessions, played back exactly by the simulator.
//
// A recording holds what the game asked of its platform, in the order it asked: every
// clock reading and every event the mode handlers took (the held buttons follow from the
// events), plus a checksum of the game's state every 100 frames. Played back with the
// same seed, the game makes the same calls and must reach the same checksums; the first
// frame whose checksum differs is where the two runs part.
//
// The file: "VXREPLAY" magic, format version (u32), seed (u32), the game's version as a
// length (u16) and bytes, then records, each a tag byte and its payload:
//   'T' u32 a clock reading      'E' u8 type (1 press, 0 release) u8 button
//   'D' the event queue found empty     'F' end of a frame
//   'C' u32 frame, u64 checksum of the state after that frame
// All numbers little-endian.

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

const uint32_t replayFormatVersion = 1;
const int replayChecksumInterval = 100;

struct ReplayRecord {
    char tag;
    uint32_t value;   // the reading, the frame, or the button
    uint8_t press;    // for 'E'
    uint64_t checksum;
};

struct Replay {
    uint32_t seed = 0;
    std::string gameVersion;
    std::vector<ReplayRecord> records;
};

// Reads a recording; false with a one-line reason when it is of another version or damaged.
bool parseReplay(const std::string& bytes, Replay& replay, std::string& error);

// Writing, as the game runs. All calls do nothing while no recording is open.
bool replayOpenForWriting(const std::string& path, uint32_t seed);
void replayWriteTicks(uint32_t ticks);
void replayWriteEvent(const SDL_Event& event);
void replayWriteDrained();
// Ends a frame; every hundredth frame also stores the state's checksum.
void replayWriteFrameEnd(long frame);
void replayClose();
bool replayRecording();

// FNV-1a of the state dump, the ticks taken from the frame's start so that computing
// it reads no clock.
uint64_t stateChecksum(long frame);
