#include "BenchmarkProgram.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace Benchmark {

namespace {

std::map<std::string, Run> &table()
{
    static std::map<std::string, Run> runs;
    return runs;
}

} // namespace

bool add(const char *name, Run run)
{
    table().emplace(name, run);
    return true;
}

} // namespace Benchmark

// A benchmark that starts this program again for a process of its own passes its own arguments;
// the child finds the benchmark's name in the environment the parent set.
int main(int argc, char **argv)
{
    const auto &runs = Benchmark::table();
    if (argc > 1) {
        if (const auto found = runs.find(argv[1]); found != runs.end()) {
            setenv("ORVO_BENCHMARK", argv[1], 1);
            argv[1] = argv[0];
            return found->second(argc - 1, argv + 1);
        }
    }
    if (const char *inherited = std::getenv("ORVO_BENCHMARK")) {
        if (const auto found = runs.find(inherited); found != runs.end())
            return found->second(argc, argv);
    }
    std::fprintf(stderr, "usage: %s <benchmark> [arguments]\nbenchmarks:\n", argv[0]);
    for (const auto &[name, run] : runs)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
