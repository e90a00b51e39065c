/*
 * Builds the simulator's one-line JSON state dump. JsonOut appends to its text string and uses
 * needComma to track whether the next member or element needs a leading comma. key writes a quoted
 * name and a colon, then clears the flag so the value after it gets no comma. dumpState opens one
 * object and lets the shell, screens, game, world and achievement parts add their members in a
 * fixed order. A checksum dump takes its ticks from the frame start instead of reading the clock.
 */
#include "platform/sim_json.h"

#include "game/game_achievements.h"
#include "localisation/language.h"
#include "persist/statistics.h"
#include "platform/platform.h"
#include "screens/pause.h"
#include "screens/stats_box.h"
#include "screens/title.h"
#include "shell/buttons.h"
#include "shell/shell.h"

#include <cmath>
#include <cstdio>

void JsonOut::beginObject()
{
    // No comma goes at the very start or straight after a key's colon; one goes in only when a
    // previous element or member has ended.
    if (needComma && !text.empty() && text.back() != ':')
        text += ',';
    text += '{';
    // The first element inside the new object takes no comma.
    needComma = false;
}
void JsonOut::endObject() { text += '}'; needComma = true; }
void JsonOut::beginArray()
{
    if (needComma && !text.empty() && text.back() != ':')
        text += ',';
    text += '[';
    needComma = false;
}
void JsonOut::endArray() { text += ']'; needComma = true; }

void JsonOut::key(const char* name)
{
    // needComma is true after a finished value, so a second key in an object gets its comma here.
    // The name itself goes through value, which sets needComma, so the flag is cleared again after
    // the colon and the value that follows gets no comma.
    if (needComma)
        text += ',';
    needComma = false;
    value(name);
    text += ':';
    needComma = false;
}

// Shared by every value overload: it writes the comma a previous element needs, then marks that
// this value will need one before the next.
static void separate(JsonOut& out)
{
    if (out.needComma && !out.text.empty() && out.text.back() != ':')
        out.text += ',';
    out.needComma = true;
}

void JsonOut::value(int64_t number)
{
    separate(*this);
    text += std::to_string(number);
}

static void appendFloating(std::string& text, double number, int digits)
{
    // Python's json reads these spellings back; a damaged stats file can hold them.
    if (std::isnan(number)) { text += "NaN"; return; }
    if (std::isinf(number)) { text += number > 0 ? "Infinity" : "-Infinity"; return; }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, number);
    text += buffer;
    // Keep a double looking like one, so 1.0 does not read back as an integer.
    std::string tail = buffer;
    // For example, 1.0 prints as 1 and gets .0 appended, while 0.5 and 1e+20 already read back as
    // doubles.
    if (tail.find_first_of(".eEn") == std::string::npos)
        text += ".0";
}

void JsonOut::value(double number)
{
    separate(*this);
    appendFloating(text, number, 17);
}

void JsonOut::value(float number)
{
    // The float widens to double without change, so 0.1f is written as its exact value
    // 0.100000001490116119384765625.
    separate(*this);
    // Every float has a finite decimal expansion; 40 digits hold all of them in the
    // range a screen coordinate can take.
    appendFloating(text, (double)number, 40);
}

void JsonOut::value(const char* s)
{
    separate(*this);
    text += '"';
    // Bytes are read as unsigned so that values above 0x7f compare as large numbers and not as
    // negative chars.
    for (const unsigned char* p = (const unsigned char*)s; *p; p++) {
        unsigned char c = *p;
        if (c == '"' || c == '\\') {
            text += '\\';
            text += (char)c;
        } else if (c < 0x20 || c >= 0x7f) {
            // The game's texts are Latin-1: each byte is the code point of its character.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
        } else {
            text += (char)c;
        }
    }
    text += '"';
}

static void dumpStats(JsonOut& out, const char* name, const GameStats& record)
{
    out.key(name);
    out.beginObject();
    // Each of the 26 statistics fields is written under its own name, as a double or an integer
    // according to statsFields.
    for (int i = 0; i < 26; i++) {
        if (statsFields[i].isDouble)
            out.field(statsFields[i].name, statsDouble(record, i));
        else
            out.field(statsFields[i].name, (int64_t)statsInt(record, i));
    }
    out.endObject();
}

// dumpState sets this flag and dumpShellState reads it; it keeps the last dump's value until the
// next dumpState call.
static bool dumpingForChecksum = false;

void dumpShellState(JsonOut& out)
{
    // A checksum dump uses frameStartTicks; any other dump reads the current clock through
    // platformPeekTicks.
    out.field("ticks", (int64_t)(dumpingForChecksum ? frameStartTicks : platformPeekTicks()));
    out.field("gameMode", gameMode);
    out.field("quitRequested", quitRequested);
    out.field("volume", volume);
    out.field("volumeChangedAt", volumeChangedAt);
    out.field("currentLanguage", currentLanguage());
    out.field("languageCount", languageCount());
    out.field("achievementsActive", achievementsActive);
}

void dumpScreensState(JsonOut& out)
{
    out.field("statsTop", statsTop);
    out.field("summaryVisible", summaryVisible);
    out.field("summaryShownAt", summaryShownAt);
    out.field("quitConfirmVisible", quitConfirmVisible);
    out.field("promptBlinkStart", promptBlinkStart);
    out.field("tickerFirstId", tickerFirstId);
    out.field("tickerSecondId", tickerSecondId);
    out.field("tickerFirstX", tickerFirstX);
    out.field("tickerSecondX", tickerSecondX);
    out.field("tickerFirstWidth", tickerFirstWidth);
    out.field("tickerSecondWidth", tickerSecondWidth);
    out.field("pauseStartReleased", pauseStartReleased);
    dumpStats(out, "gameStats", gameStats);
    dumpStats(out, "lifetimeStats", lifetimeStats);
}

std::string dumpState(long frame, bool forChecksum)
{
    // Set before any part is dumped, so dumpShellState sees the choice made by this call.
    dumpingForChecksum = forChecksum;
    JsonOut out;
    out.beginObject();
    out.field("frame", (int64_t)frame);
    dumpShellState(out);
    dumpScreensState(out);
    dumpGameState(out);
    dumpWorldState(out);
    dumpAchievementState(out);
    out.endObject();
    return out.text;
}
