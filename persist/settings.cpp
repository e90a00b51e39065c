// "vexmoor.cfg" in the working directory: the index of the language the game was left
// in. The achievement profile's preferred language, when the game has it, wins.

#include "persist/settings.h"

#include "achievements/exp.h"
#include "localisation/language.h"
#include "persist/atomic_file.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const settingsPath = "vexmoor.cfg";

// Leading white space and a sign, then digits up to the first other character; no
// digits give 0. Values past the range of int are held at its ends.
int parseDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return (int)value;
}

} // namespace

void loadSettings()
{
    int langIndex = 0;
    FILE* file = openFileForReading(settingsPath);
    if (file) {
        std::string line;
        while (readLimitedLine(file, line)) {
            // An "=" in the very first place does not separate anything.
            size_t separator = line.size() > 1 ? line.find('=', 1) : std::string::npos;
            if (separator == std::string::npos)
                continue;
            if (line.compare(0, separator, "lang") == 0)
                langIndex = parseDecimal(line.substr(separator + 1));
        }
        std::fclose(file);
    }

    const char* preferred = expPreferredLanguage();
    for (int i = 0; i < languageCount(); i++) {
        const char* name = languageName(i);
        if (preferred && name && std::strcmp(name, preferred) == 0) {
            selectLanguage(i);
            return;
        }
    }
    selectLanguage(langIndex);
}

void saveSettings()
{
    char content[32];
    int length = std::snprintf(content, sizeof content, "lang=%i\r\n", currentLanguage());
    if (length > 0 && length < (int)sizeof content)
        writeFileAtomically(settingsPath, content, (size_t)length);
}
