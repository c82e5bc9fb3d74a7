// Match keys of 10,000 titles in Latin with accents, full-width forms, Traditional and Simplified
// Chinese, kana, Hangul and Cyrillic, next to the same ICU calls made bare: one compound transform,
// ICU's case folding and a letter-or-digit filter. Prints the median of several rounds of each
// and the ratio; exits 1 when the ratio passes 1.2.
// Run: bin/orvo-benchmark match_keys

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "Model/Music/Lookup/MatchKeys.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace match_keys_benchmark {

namespace {

QStringList mixedTitles(int count)
{
    const QStringList words{
        QStringLiteral("Rêve"), QStringLiteral("d'Été"), QStringLiteral("Ｈｅｌｌｏ"), QStringLiteral("愛與誠"),
        QStringLiteral("爱与诚"), QStringLiteral("さくら"), QStringLiteral("サクラ"), QStringLiteral("사랑"),
        QStringLiteral("Любовь"), QStringLiteral("Señorita"), QStringLiteral("(Live)"), QStringLiteral("feat."),
        QStringLiteral("Night"), QStringLiteral("Ｍｏｏｎ"), QStringLiteral("東京"), QStringLiteral("2011"),
        QStringLiteral("Remaster"), QStringLiteral("Straße"), QStringLiteral("Öl"), QStringLiteral("&")};
    QRandomGenerator random(2024);
    QStringList titles;
    for (int i = 0; i < count; ++i) {
        QStringList title;
        const int length = 1 + int(random.bounded(5));
        for (int w = 0; w < length; ++w)
            title.append(words[int(random.bounded(qsizetype(words.size())))]);
        titles.append(title.join(QLatin1Char(' ')));
    }
    return titles;
}

QString bareKey(const QString &text)
{
    thread_local const std::unique_ptr<icu::Transliterator> transform([] {
        UErrorCode error = U_ZERO_ERROR;
        return icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Hant-Hans; NFKD; [:Nonspacing Mark:] Remove; NFC"), UTRANS_FORWARD, error);
    }());
    icu::UnicodeString unicode(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    transform->transliterate(unicode);
    unicode.foldCase();
    icu::UnicodeString kept;
    for (int32_t i = 0; i < unicode.length();) {
        const UChar32 c = unicode.char32At(i);
        if (u_isalnum(c) || (U_GET_GC_MASK(c) & U_GC_M_MASK))
            kept.append(c);
        i = unicode.moveIndex32(i, 1);
    }
    return QString(reinterpret_cast<const QChar *>(kept.getBuffer()), kept.length());
}

template<typename Fn>
qint64 medianNs(const QStringList &titles, Fn fn)
{
    qsizetype sink = 0;
    const qint64 ns = Benchmark::medianNs(7, [&] {
        for (const QString &title : titles)
            sink += fn(title).size();
    });
    if (sink < 0)
        std::puts("");
    return ns;
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList titles = mixedTitles(10000);
    // Warm both: the transforms are made once per thread.
    MusicLookup::matchKey(titles.first());
    bareKey(titles.first());
    const qint64 keyed = medianNs(titles, MusicLookup::matchKey);
    const qint64 bare = medianNs(titles, bareKey);
    const double ratio = double(keyed) / double(bare);
    std::printf("matchKey: %.1f ms for %lld titles (%.2f us a call)\n", keyed / 1e6, qlonglong(titles.size()),
                keyed / 1e3 / titles.size());
    std::printf("bare ICU: %.1f ms (%.2f us a call)\n", bare / 1e6, bare / 1e3 / titles.size());
    std::printf("ratio: %.2f (at most 1.20)\n", ratio);
    return ratio <= 1.2 ? 0 : 1;
}

} // namespace match_keys_benchmark

ORVO_BENCHMARK(match_keys)
