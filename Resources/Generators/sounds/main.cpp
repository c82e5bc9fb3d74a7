// orvo-sound-generator <folder> <file name>...: synthesises each named interface sound into the folder.
#include "AiffWriter.h"
#include "M4aWriter.h"
#include "Recipes.h"

#include <cstdio>
#include <filesystem>
#include <string>

// Sounds are made one at a time in argument order, and the first failure ends the run, leaving the
// files already written. The exit code is 2 for too few arguments and 1 for an unknown name or a
// failed write.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <file name>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // Passing error keeps this call from throwing; a folder that already exists is fine.
    std::filesystem::create_directories(folder, error);
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        const synth::Signal signal = makeSound(name);
        if (signal.empty()) {
            std::fprintf(stderr, "no recipe for %s\n", name.c_str());
            return 1;
        }
        const std::string path = (folder / name).string();
        // The extension picks the writer; any other ending counts as a failed write.
        const bool written = name.ends_with(".aiff") ? writeAiff(path, signal)
            : name.ends_with(".m4a")                 ? writeM4a(path, signal)
                                                     : false;
        if (!written) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
