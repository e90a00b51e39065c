// "vexmoor.cfg" of any bytes, read among four language packs; whatever it picks must be
// a language that exists, and saving and reading it back must pick the same one.
#include "fuzz_support.h"
#include "localisation/language.h"
#include "persist/settings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const int packCount = 4;

void makePacks()
{
    const char* names[packCount] = {"Alpha", "Beta", "Gamma", "Delta"};
    for (const char* name : names) {
        std::string pack = std::string("@lang ") + name + "\r\n@2 " + name + "\r\n";
        writeFuzzFile(std::string("lang/") + name + ".lng", (const uint8_t*)pack.data(),
                      pack.size());
    }
    languageDirectory = fuzzDirectory() + "/lang";
    buildLanguageList();
    if (languageCount() != packCount)
        std::abort();
}

std::string readBack(const char* name)
{
    std::string bytes;
    FILE* file = std::fopen(name, "rb");
    if (!file)
        return "<missing>";
    char chunk[64];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (makePacks(), true);
    (void)ready;
    static char home[4096];
    if (!home[0] && !getcwd(home, sizeof home))
        return 0;

    writeFuzzFile("vexmoor.cfg", data, size);
    // The file is read from the working directory; libFuzzer's own paths are relative.
    if (chdir(fuzzDirectory().c_str()) != 0)
        std::abort();
    selectLanguage(0);
    loadSettings();
    int chosen = currentLanguage();
    if (chosen < 0 || chosen >= packCount)
        std::abort();
    if (std::strcmp(text(2), languageName(chosen)) != 0)
        std::abort();

    saveSettings();
    if (readBack("vexmoor.cfg") != "lang=" + std::to_string(chosen) + "\r\n")
        std::abort();
    selectLanguage(chosen == 0 ? 1 : 0);
    loadSettings();
    if (currentLanguage() != chosen)
        std::abort();
    if (chdir(home) != 0)
        std::abort();
    return 0;
}
