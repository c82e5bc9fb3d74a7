// The running system's text fields and another X client's copy: no text field asks the clipboard
// on the main thread, where an owner that never answers would hold the whole system for seconds
// per field, and a paste puts in what a worker read.
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Search/SearchResultsModel.h"

#include "ClipboardOwner.h"
#include "RunningSystem.h"
#include "TestMain.h"

#include <QProcess>
#include <QScopeGuard>

namespace {

// Qt's clipboard asks an owner into a property of this name, on the thread that asks.
const QByteArray kQtRequest = "_QT_SELECTION";

} // namespace

class TextFieldClipboardTest : public QObject
{
    Q_OBJECT

    static void openSearch(RunningSystem &s)
    {
        QTest::keyClick(s.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(s.system().overlays().spotlightOpen());
        QTRY_VERIFY(s.named(QStringLiteral("searchField"))->hasActiveFocus());
    }

    // The owner's lines so far, kept across reads.
    static QByteArray told(QProcess &owner, QByteArray &kept)
    {
        kept += owner.readAllStandardOutput();
        return kept;
    }

private Q_SLOTS:
    void anOwnerThatNeverSendsIsNeverAskedOnTheMainThread_data()
    {
        QTest::addColumn<QList<QByteArray>>("offered");
        QTest::newRow("answers nothing") << QList<QByteArray>();
        QTest::newRow("offers text and never sends it") << QList<QByteArray>{"UTF8_STRING"};
    }

    // The owner takes the clipboard while Search is open with text typed; then Ctrl+V. The system
    // looks at the offer and reads the paste on workers; typing goes on meanwhile, and what never
    // arrives is never put in.
    void anOwnerThatNeverSendsIsNeverAskedOnTheMainThread()
    {
        QFETCH(QList<QByteArray>, offered);
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("ab"));
        const SearchResultsModel &results = s.services.root().search();
        QTRY_COMPARE(results.query(), QStringLiteral("ab"));

        QProcess owner;
        const auto gone = qScopeGuard([&owner] {
            owner.kill();
            owner.waitForFinished(10000);
        });
        QVERIFY(ClipboardOwner::start(owner, offered));
        QByteArray lines;
        // The system saw the new owner and looked at its offer on a worker.
        QTRY_VERIFY_WITH_TIMEOUT(told(owner, lines).contains("request TARGETS ORVO_SELECTION"), 30000);

        QTest::keyClick(s.window, Qt::Key_V, Qt::ControlModifier);
        s.type(QStringLiteral("c"));
        QTRY_COMPARE(results.query(), QStringLiteral("abc"));
        ClipboardOwner::mark("ORVO_TEST_MARK");
        QTRY_VERIFY_WITH_TIMEOUT(told(owner, lines).contains("request TARGETS ORVO_TEST_MARK"), 30000);
        QVERIFY2(!lines.contains(kQtRequest), lines.constData());
        QVERIFY(s.named(QStringLiteral("searchField"))->hasActiveFocus());
        QCOMPARE(results.query(), QStringLiteral("abc"));
    }

    // Another client's copy is read on a worker and goes in at the cursor, over the selection.
    void anotherClientsTextPastesIntoTheField()
    {
        RunningSystem s;
        QVERIFY(s.start());
        openSearch(s);
        s.type(QStringLiteral("one two"));
        const SearchResultsModel &results = s.services.root().search();
        QTRY_COMPARE(results.query(), QStringLiteral("one two"));
        QProcess copy;
        copy.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")});
        QVERIFY(copy.waitForStarted());
        copy.write("three");
        copy.closeWriteChannel();
        // xclip leaves a child behind that serves the copy; the parent may end before it owns the
        // clipboard, so the copy counts once the system has seen it.
        QVERIFY(copy.waitForFinished(OrvoTest::kWaitMs));
        const ClipboardHistory &history = s.services.root().clipboard();
        QTRY_VERIFY(!history.entries().isEmpty() && history.entries().constFirst().content.text == QStringLiteral("three"));

        // "two" selected from the end by word.
        QTest::keyClick(s.window, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(s.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(results.query(), QStringLiteral("one three"));
        QTest::keyClick(s.window, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(results.query(), QStringLiteral("one two"));
    }
};

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (ClipboardOwner::runIfAsked(argc, argv, exitCode))
        return exitCode;
    return OrvoTest::run<TextFieldClipboardTest>(argc, argv);
}

#include "tst_textfieldclipboard.moc"
