// A language pack of any bytes: listing, naming, selecting and reading its strings.
#include "fuzz_support.h"
#include "localisation/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    writeFuzzFile("lang/pack.lng", data, size);
    languageDirectory = fuzzDirectory() + "/lang";
    buildLanguageList();
    selectLanguage(0);
    size_t total = 0;
    for (int id = -2; id < 100; id++)
        total += std::string(text(id)).size();
    total += std::string(languageName(0)).size();
    return total == (size_t)-1;
}
