// Builds the rows of Search after every keystroke of a few typed queries, the way the panel does
// on the main thread, and reports the slowest and the median keystroke against the 16 ms of one
// frame, in the thread's own CPU time (what the keystroke costs the main thread, whatever else
// the machine runs) and in wall time. The library holds 1,000 songs; 5,000 history entries stand beside it (Search's rows do
// not read the history, so they cost nothing here, and this shows it).
// Run: bin/orvo-benchmark search_results
#include "BenchmarkProgram.h"
#include "Model/Search/SearchResultsModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include <time.h>

namespace search_results_benchmark {

namespace {

QString word(QRandomGenerator &random)
{
    static const QStringList syllables{"la", "mor", "ve", "sun", "kai", "ri", "do", "nel", "tan", "qu", "é", "音"};
    QString text;
    const int n = 2 + int(random.bounded(3));
    for (int i = 0; i < n; ++i)
        text += syllables[int(random.bounded(syllables.size()))];
    return text;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures
{
    double median;
    double p99;
    double max;
};

Figures figures(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[qsizetype(double(times.size()) * 0.99)], times.last()};
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QRandomGenerator random(42);
    QList<SearchTrack> library;
    for (int i = 0; i < 1000; ++i) {
        library.append(SearchTrack::make(QString::number(i), word(random) + u' ' + word(random), word(random),
                                         QStringLiteral("/music/art/%1.jpg").arg(i)));
    }
    QList<QUrl> history;
    for (int i = 0; i < 5000; ++i)
        history.append(QUrl(QStringLiteral("https://%1.example/%2").arg(word(random)).arg(i)));

    SearchResultsModel model;
    model.setLibrary(library);
    model.setWebSearch([](const QString &text) {
        return std::optional<WebSearchTarget>(
            WebSearchTarget{QUrl(QStringLiteral("https://search.example/?q=") + QString::fromLatin1(QUrl::toPercentEncoding(text))),
                            QStringLiteral("Search")});
    });

    const QStringList queries{"music player", "2+3*4", "version", "example.com/path", "lamorve", "a", "设置",
                              QString(2000, u'(') + "1+1"};
    QList<double> cpu;
    QList<double> wall;
    for (int round = 0; round < 20; ++round) {
        for (const QString &query : queries) {
            model.setQuery(QString());
            for (int n = 1; n <= query.size() && n <= 200; ++n) {
                QElapsedTimer timer;
                timer.start();
                const double start = threadCpuMs();
                model.setQuery(query.left(n));
                cpu.append(threadCpuMs() - start);
                wall.append(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    const Figures c = figures(cpu);
    const Figures w = figures(wall);
    std::printf("keystrokes: %lld  (1,000 songs, %lld history entries; budget 16 ms)\n", qint64(cpu.size()),
                qint64(history.size()));
    std::printf("main-thread CPU  median: %.3f ms  p99: %.3f ms  max: %.3f ms\n", c.median, c.p99, c.max);
    std::printf("wall             median: %.3f ms  p99: %.3f ms  max: %.3f ms\n", w.median, w.p99, w.max);
    return c.max < 16.0 ? 0 : 1;
}

} // namespace search_results_benchmark

ORVO_BENCHMARK(search_results)
