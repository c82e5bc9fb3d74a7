// Loading the interface language's tables as start-up does (English, then the chosen language),
// next to reading the same two files bare (read whole, decoded from UTF-8). The language is German
// when its table is as full as the English one, else a copy of the English table stands in for
// it. Prints the median of several rounds of each, then counts the heap blocks a look-up makes:
// none for L on a present key (its text is shared), one (the result) for LF, also when it picks a
// count form. Exits 1 when a load takes 20 ms or more, or a look-up allocates more.
// Run: bin/orvo-benchmark localization_load

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef __SANITIZE_ADDRESS__
// Every heap block of the program passes here; the ones the main thread asks for while a look-up
// runs are counted. glibc lets a program replace these four; the others share their heap.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *block, size_t size);
void __libc_free(void *block);
}

namespace localization_load_benchmark {
thread_local bool t_counting = false;
thread_local long t_blocks = 0;
} // namespace localization_load_benchmark

extern "C" void *malloc(size_t size) noexcept
{
    localization_load_benchmark::t_blocks += localization_load_benchmark::t_counting;
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size) noexcept
{
    localization_load_benchmark::t_blocks += localization_load_benchmark::t_counting;
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *block, size_t size) noexcept
{
    localization_load_benchmark::t_blocks += localization_load_benchmark::t_counting;
    return __libc_realloc(block, size);
}

extern "C" void free(void *block) noexcept
{
    __libc_free(block);
}
#endif

namespace localization_load_benchmark {

namespace {

constexpr int kRounds = 15;

void copyTable(const QString &from, const QString &bundle, const QString &code)
{
    QDir().mkpath(bundle + u'/' + code + QStringLiteral(".lproj"));
    QFile::copy(from, bundle + u'/' + code + QStringLiteral(".lproj/Localizable.strings"));
}

// The blocks fn allocates on this thread, per call.
template <typename Fn>
double blocksPerCall(Fn fn)
{
#ifdef __SANITIZE_ADDRESS__
    Q_UNUSED(fn);
    return 0;
#else
    constexpr int calls = 1000;
    t_blocks = 0;
    t_counting = true;
    for (int i = 0; i < calls; ++i)
        fn();
    t_counting = false;
    return double(t_blocks) / calls;
#endif
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString real = ResourceBundle::path();
    const QString english = real + QStringLiteral("/en.lproj/Localizable.strings");
    const QString german = real + QStringLiteral("/de.lproj/Localizable.strings");
    const qsizetype englishSize = StringsTable::load(english).size();
    const bool germanReady = StringsTable::load(german).size() >= englishSize;

    QTemporaryDir bundle;
    copyTable(english, bundle.path(), QStringLiteral("en"));
    copyTable(germanReady ? german : english, bundle.path(), QStringLiteral("de"));
    copyTable(english, bundle.path(), QStringLiteral("ru"));
    const QStringList files{bundle.filePath(QStringLiteral("en.lproj/Localizable.strings")),
                            bundle.filePath(QStringLiteral("de.lproj/Localizable.strings"))};

    qsizetype sink = 0;
    const qint64 load = Benchmark::medianNs(kRounds, [&] {
        Localization localization(bundle.path());
        localization.apply({QStringLiteral("de-DE")});
        sink += localization.L(QStringLiteral("Done")).size();
    });
    const qint64 bare = Benchmark::medianNs(kRounds, [&] {
        for (const QString &path : files) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            QStringDecoder decoder(QStringDecoder::Utf8);
            sink += QString(decoder.decode(file.readAll())).size();
        }
    });
    std::printf("%s tables of %lld keys\n", germanReady ? "English and German" : "English and a copy of English",
                qlonglong(englishSize));
    std::printf("load at start: %.2f ms (at most 20)\n", load / 1e6);
    std::printf("bare reads: %.2f ms, ratio %.1f\n", bare / 1e6, double(load) / double(bare));

    Localization localization(bundle.path());
    localization.apply({QStringLiteral("de")});
    const QString key = QStringLiteral("Download Finished");
    const QString format = QStringLiteral("%lld items");
    const QVariantList count{qlonglong(21)};
    QString result;
    const double plain = blocksPerCall([&] { result = localization.L(key); });
    const double filled = blocksPerCall([&] { result = localization.LF(format, count); });

    // Russian count forms, so that LF also picks one by the language's rules.
    QFile forms(bundle.filePath(QStringLiteral("ru.lproj/Localizable.strings")));
    forms.open(QIODevice::Append);
    forms.write("\n\"%lld items|one\" = \"%lld item\";\n\"%lld items|few\" = \"%lld items (few)\";\n");
    forms.close();
    Localization russian(bundle.path());
    russian.apply({QStringLiteral("ru")});
    const double counted = blocksPerCall([&] { result = russian.LF(format, count); });
    const bool chose = result == QStringLiteral("21 item");
#ifdef __SANITIZE_ADDRESS__
    std::printf("allocations: not counted under the address sanitizer\n");
#else
    std::printf("allocations per look-up: L %.2f (0), LF %.2f (1), LF with a count form %.2f (1)\n", plain, filled,
                counted);
#endif
    if (sink < 0 || !chose)
        std::printf("the count form was not chosen: %s\n", qPrintable(result));
    const bool allocationsOk = plain == 0 && filled <= 1 && counted <= 1;
    return load < 20'000'000 && allocationsOk && chose ? 0 : 1;
}

} // namespace localization_load_benchmark

ORVO_BENCHMARK(localization_load)
