/*
 * Turns an input script into entries, one for each line that has text before any #. Each line
 * holds a frame count followed by the names of the buttons held for those frames, or - for none.
 * The first bad line stops parsing with a message naming that line. An empty script gives true
 * with no entries.
 */
#include "platform/sim.h"

#include "shell/buttons.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {
// Far more than any test or soak needs, and far from any overflow.
const long maxEntryFrames = 1000000000L;
}

bool parseInputScript(const std::string& source, std::vector<ScriptEntry>& entries,
                      std::string& error)
{
    entries.clear();
    std::istringstream in(source);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        lineNumber++;
        // Line numbers count every line, including blank and comment-only ones, so messages match
        // the script as written.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string count;
        if (!(words >> count))
            continue;
        char* end = nullptr;
        errno = 0;
        long frames = std::strtol(count.c_str(), &end, 10);
        // end must reach the end of the word, so words like 10x or 2.5 are rejected, as are 0 and
        // counts past the limit.
        if (*end != 0 || errno == ERANGE || frames < 1 || frames > maxEntryFrames) {
            error = "line " + std::to_string(lineNumber) + ": '" + count +
                    "' is not a frame count (a whole number from 1)";
            // entries keeps the lines parsed before the bad one.
            return false;
        }
        ScriptEntry entry = {frames, 0};
        std::string name;
        bool any = false, none = false;
        while (words >> name) {
            any = true;
            if (name == "-") {
                none = true;
                continue;
            }
            int b = buttonByName(name.c_str());
            if (b < 0) {
                error = "line " + std::to_string(lineNumber) + ": unknown button '" + name + "'";
                return false;
            }
            // Repeating a name sets the same bit again and is accepted.
            entry.buttons |= 1u << b;
        }
        if (!any) {
            error = "line " + std::to_string(lineNumber) +
                    ": no buttons after the frame count (write - for none)";
            return false;
        }
        if (none && entry.buttons) {
            error = "line " + std::to_string(lineNumber) + ": '-' mixed with button names";
            return false;
        }
        entries.push_back(entry);
    }
    return true;
}
