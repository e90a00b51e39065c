// Runs a fuzz target over the files of its corpus directories, so that every build
// (not only clang's) replays the seeds and the regression cases of past findings.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    int files = 0;
    for (int i = 1; i < argc; i++) {
        DIR* dir = opendir(argv[i]);
        if (!dir) {
            std::fprintf(stderr, "cannot read corpus %s\n", argv[i]);
            return 1;
        }
        while (struct dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in(std::string(argv[i]) + "/" + entry->d_name, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            std::string data = bytes.str();
            LLVMFuzzerTestOneInput((const uint8_t*)data.data(), data.size());
            files++;
        }
        closedir(dir);
    }
    std::printf("%d inputs ran\n", files);
    return files > 0 ? 0 : 1;
}
