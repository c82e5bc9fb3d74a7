// Builds the rows of Search after every keystroke of a few typed queries, the way the panel does
// on the main thread, and reports the slowest and the median keystroke against the 16 ms of one
// frame. The library holds 1,000 songs; 5,000 history entries stand beside it (Search's rows do
// not read the history, so they cost nothing here, and this shows it).
#include "Model/Search/SearchResultsModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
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
    QList<double> times;
    for (int round = 0; round < 20; ++round) {
        for (const QString &query : queries) {
            model.setQuery(QString());
            for (int n = 1; n <= query.size() && n <= 200; ++n) {
                QElapsedTimer timer;
                timer.start();
                model.setQuery(query.left(n));
                times.append(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p99 = times[qsizetype(double(times.size()) * 0.99)];
    std::printf("keystrokes: %lld  median: %.3f ms  p99: %.3f ms  max: %.3f ms  (budget 16 ms; history entries: %lld)\n",
                qint64(times.size()), median, p99, times.last(), qint64(history.size()));
    return times.last() < 16.0 ? 0 : 1;
}
