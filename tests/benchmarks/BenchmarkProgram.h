#pragma once

// The benchmarks share one program and are chosen by name: `orvo-benchmark <name> [arguments]`.
// Each file keeps its code in a namespace of its own, since they are compiled together, and adds
// its run function to the program's table with ORVO_BENCHMARK(name).

#include <QFileInfo>
#include <QString>

namespace Benchmark {

using Run = int (*)(int argc, char **argv);
bool add(const char *name, Run run);

// The build's engine library, found from this program's folder, so that no compile carries a path
// of the build. Read from the running program itself: the engine is set up before the application
// object exists.
inline QString engineFrameworks()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(program).path() + QStringLiteral("/" ORVO_ENGINE_FRAMEWORKS_FROM_PROGRAM);
}

} // namespace Benchmark

#define ORVO_BENCHMARK(name) static const bool name##_benchmark_added = Benchmark::add(#name, name##_benchmark::run);
