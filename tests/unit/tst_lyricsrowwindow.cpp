#include "Apps/Music/Lyrics/LyricsRowWindow.h"

#include "TestMain.h"

#include <QAbstractItemModelTester>

namespace {

QList<int> lyricsWindowLines(const LyricsRowWindow &window)
{
    QList<int> lines;
    for (int row = 0; row < window.rowCount(); ++row)
        lines << window.index(row).data(Qt::UserRole + 1).toInt();
    return lines;
}

QList<int> lyricsLineRange(int first, int last)
{
    QList<int> lines;
    for (int line = first; line <= last; ++line)
        lines << line;
    return lines;
}

} // namespace

// Which lines of the lyrics column have a row, as the current line moves.
class LyricsRowWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step changes one thing; the model tester checks every insertion and removal is told
    // as it happens, and the rows always name the lines in reach, in order.
    void rowsFollowTheCentre()
    {
        LyricsRowWindow window;
        QAbstractItemModelTester tester(&window, QAbstractItemModelTester::FailureReportingMode::QtTest);
        window.setReach(2);
        QCOMPARE(lyricsWindowLines(window), QList<int>{});

        struct Step
        {
            const char *what;
            int count;
            int centre;
            int reach;
            QList<int> lines;
        };
        const QList<Step> steps{
            {"loaded", 100, 0, 2, {0, 1, 2}},
            {"one line on", 100, 1, 2, {0, 1, 2, 3}},
            {"further on", 100, 5, 2, {3, 4, 5, 6, 7}},
            {"back a line", 100, 4, 2, {2, 3, 4, 5, 6}},
            {"reach grows", 100, 4, 4, lyricsLineRange(0, 8)},
            {"reach shrinks", 100, 4, 1, {3, 4, 5}},
            {"a far jump", 100, 90, 1, {89, 90, 91}},
            {"the end", 100, 99, 3, {96, 97, 98, 99}},
            {"fewer lines", 50, 99, 3, {}},
            {"emptied", 0, 10, 3, {}},
            {"loaded again", 30, 10, 3, lyricsLineRange(7, 13)},
            {"a centre before the first line", 30, -1, 3, {0, 1, 2}},
        };
        for (const Step &step : steps) {
            window.setLineCount(step.count);
            window.setCentre(step.centre);
            window.setReach(step.reach);
            QVERIFY2(lyricsWindowLines(window) == step.lines, step.what);
        }
    }
};

ORVO_TEST_MAIN(LyricsRowWindowTest)

#include "tst_lyricsrowwindow.moc"
