#pragma once
// The common body of the programs that write a fuzzer's starting corpus
// (<name>_seeds, run by scripts/fuzz into the corpus folder): each program
// makes its seeds and says how its reader judges one; this checks the usage,
// makes the folder, refuses a seed the reader would not accept (it would teach
// the fuzzer nothing) and writes each seed as a file named after it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::fuzz {

struct Seed {
    std::string name;
    std::string bytes;
};

// Why the reader refuses the bytes, or empty when it accepts them.
using SeedCheck = std::function<std::string(const std::string& bytes)>;

// The whole of a seed writer's main: 0 when every seed is written, 2 for a
// wrong usage, 1 for a refused seed or a file that cannot be written.
inline int writeSeeds(int argc, char** argv, const std::vector<Seed>& seeds, const SeedCheck& check)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const Seed& seed : seeds) {
        if (const std::string problem = check(seed.bytes); !problem.empty()) {
            std::fprintf(stderr, "%s: the seed %s is refused: %s\n", argv[0], seed.name.c_str(), problem.c_str());
            return 1;
        }
        std::ofstream out(folder / seed.name, std::ios::binary);
        out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], (folder / seed.name).c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace quorvane::fuzz
