/*
 * Writes and reads the session recordings laid out in replay.h. While a recording is open, the
 * write calls append tag bytes and little-endian payloads through one file handle, which
 * replayClose ends. parseReplay checks the magic, the format version and the game's version before
 * it splits the rest into records, and it stops at the first unknown tag or cut-short payload. A
 * 'C' record is written straight after its frame's 'F' and holds stateChecksum's hash of the state
 * dump, so playback can compare it at the same point.
 */
#include "platform/replay.h"

#include "platform/sim_json.h"
#include "shell/shell.h"

#include <cstdio>
#include <cstring>

namespace {

// Compared with the file's first eight bytes; the array has no terminating zero, so sizeof gives
// 8.
const char magic[8] = {'V', 'X', 'R', 'E', 'P', 'L', 'A', 'Y'};
// A session of days is well under this; a bigger file is not one of ours.
const size_t maxRecords = 200000000;

// Open only between replayOpenForWriting and replayClose; every write call checks it first and
// does nothing while it is null.
FILE* output = nullptr;

void put8(uint8_t v) { std::fputc(v, output); }
void put32(uint32_t v)
{
    for (int i = 0; i < 4; i++)
        put8((uint8_t)(v >> (8 * i)));
}
// The low word goes first, so all eight bytes land in little-endian order, which is the order
// read64 expects.
void put64(uint64_t v)
{
    put32((uint32_t)v);
    put32((uint32_t)(v >> 32));
}

// Reads forward from a position; each read asks take whether enough bytes remain, and when they do
// not, the position stays where it was.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    // at never passes bytes.size(), so the subtraction cannot wrap. With 10 bytes and at 8,
    // take(4) fails and take(2) moves at to 10.
    bool take(size_t n) { if (bytes.size() - at < n) return false; at += n; return true; }
    uint8_t u8(size_t p) const { return (uint8_t)bytes[p]; }
    bool read8(uint8_t& v) { if (!take(1)) return false; v = u8(at - 1); return true; }
    bool read16(uint16_t& v)
    {
        if (!take(2)) return false;
        v = (uint16_t)(u8(at - 2) | u8(at - 1) << 8);
        return true;
    }
    bool read32(uint32_t& v)
    {
        if (!take(4)) return false;
        v = 0;
        for (int i = 0; i < 4; i++) v |= (uint32_t)u8(at - 4 + i) << (8 * i);
        return true;
    }
    bool read64(uint64_t& v)
    {
        uint32_t lo, hi;
        if (!read32(lo) || !read32(hi)) return false;
        v = (uint64_t)hi << 32 | lo;
        return true;
    }
};

} // namespace

bool parseReplay(const std::string& bytes, Replay& replay, std::string& error)
{
    // Cleared first, so that records from an earlier parse never survive into this one.
    replay = Replay();
    Reader in{bytes};
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0) {
        error = "not a Vexmoor recording";
        return false;
    }
    in.at = sizeof magic;
    uint32_t version = 0;
    uint16_t length = 0;
    if (!in.read32(version)) {
        error = "the recording is cut short in its header";
        return false;
    }
    if (version != replayFormatVersion) {
        error = "the recording is of format version " + std::to_string(version) +
                "; this simulator reads version " + std::to_string(replayFormatVersion);
        return false;
    }
    if (!in.read32(replay.seed) || !in.read16(length) || !in.take(length)) {
        error = "the recording is cut short in its header";
        return false;
    }
    // take has already stepped past the name, so the name begins length bytes back.
    replay.gameVersion = bytes.substr(in.at - length, length);
    if (replay.gameVersion != gameVersion) {
        error = "the recording was made by version '" + replay.gameVersion +
                "' of the game; this is version '" + gameVersion + "'";
        return false;
    }
    // Each pass reads one record. Because at is below the size, the tag byte itself is always
    // there.
    while (in.at < bytes.size()) {
        if (replay.records.size() >= maxRecords) {
            error = "the recording is too long";
            return false;
        }
        ReplayRecord r = {0, 0, 0, 0};
        uint8_t tag = 0, b = 0;
        in.read8(tag);
        r.tag = (char)tag;
        bool whole = true;
        switch (tag) {
        case 'T': whole = in.read32(r.value); break;
        case 'E':
            // The type must be 0 or 1 and the button one of the 19 console buttons; anything else
            // counts as damage.
            whole = in.read8(r.press) && in.read8(b) && r.press <= 1 && b < 19;
            r.value = b;
            break;
        case 'D': case 'F': break;
        case 'C': whole = in.read32(r.value) && in.read64(r.checksum); break;
        default:
            // in.at - 1 is the offset of the unknown tag byte.
            error = "the recording is damaged at byte " + std::to_string(in.at - 1);
            return false;
        }
        if (!whole) {
            error = "the recording is damaged at byte " + std::to_string(in.at);
            return false;
        }
        replay.records.push_back(r);
    }
    return true;
}

bool replayOpenForWriting(const std::string& path, uint32_t seed)
{
    replayClose();
    output = std::fopen(path.c_str(), "wb");
    if (!output)
        return false;
    std::fwrite(magic, 1, sizeof magic, output);
    put32(replayFormatVersion);
    put32(seed);
    size_t length = std::strlen(gameVersion);
    // Low byte first, giving the u16 length that read16 expects.
    put8((uint8_t)length);
    put8((uint8_t)(length >> 8));
    std::fwrite(gameVersion, 1, length, output);
    return true;
}

bool replayRecording() { return output != nullptr; }

void replayWriteTicks(uint32_t ticks)
{
    if (!output) return;
    put8('T');
    put32(ticks);
}

void replayWriteEvent(const SDL_Event& event)
{
    if (!output) return;
    put8('E');
    put8(event.type == SDL_JOYBUTTONDOWN ? 1 : 0);
    put8(event.jbutton.button);
}

void replayWriteDrained()
{
    if (output) put8('D');
}

void replayWriteFrameEnd(long frame)
{
    if (!output) return;
    put8('F');
    // At frame 100 this writes 'F', then 'C' with 100 and the checksum; at frame 101 it writes
    // only 'F'. Playback looks for the 'C' straight after its 'F'.
    if (frame % replayChecksumInterval == 0) {
        put8('C');
        put32((uint32_t)frame);
        put64(stateChecksum(frame));
    }
}

void replayClose()
{
    if (output)
        std::fclose(output);
    output = nullptr;
}

uint64_t stateChecksum(long frame)
{
    std::string state = dumpState(frame, true);
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : state) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
