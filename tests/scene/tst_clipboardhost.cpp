// The clipboard history on the real X clipboard, with copies made by other X clients: xclip,
// and this program started again as a password manager that marks its copy concealed.
#include "Apps/TextEdit/Canvas/TextEditCanvas.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Platform/Clipboard/GeneralPasteboard.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QTemporaryDir>

namespace {

const char kOwnArgument[] = "--copy-concealed";
const QByteArray kSecret = "hunter2-7f3a";

// What another program's copy does: own the clipboard with text and the password manager's
// hint, and serve it until another client takes it over.
int copyConcealed(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    auto *data = new QMimeData;
    data->setText(QString::fromLatin1(kSecret));
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(data);
    // Polled: the toolkit may report the change before it has let go of its ownership.
    QTimer owner;
    QObject::connect(&owner, &QTimer::timeout, &app, [] {
        if (!QGuiApplication::clipboard()->ownsClipboard())
            QCoreApplication::quit();
    });
    owner.start(50);
    std::puts("owned");
    std::fflush(stdout);
    return app.exec();
}

// The host's pasteboard, counting the reads it was asked for and has answered, so that a step
// can wait for the read of its copy.
class CountingPasteboard final : public GeneralPasteboard
{
public:
    CountingPasteboard() { connect(&m_host, &GeneralPasteboard::changed, this, &GeneralPasteboard::changed); }

    quint64 changeCount() const override { return m_host.changeCount(); }
    bool offersFiles() const override { return m_host.offersFiles(); }
    void read(const PasteboardLimits &limits, QObject *context, Reply reply) override
    {
        ++asked;
        m_host.read(limits, context, [this, reply = std::move(reply)](PasteboardContent content) {
            ++answered;
            reply(std::move(content));
        });
    }
    void readText(const PasteboardLimits &limits, QObject *context, TextReply reply) override
    {
        m_host.readText(limits, context, std::move(reply));
    }
    void write(const PasteboardContent &content) override { m_host.write(content); }

    int asked = 0;
    int answered = 0;

private:
    HostPasteboard m_host;
};

} // namespace

class ClipboardHostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void recordsOtherClientsCopiesAndRestoresOne();
    void concealedCopyOfAnotherProgramIsNotKept();
    void anotherClientsCopyIsReadOffTheMainThread();
    void aHugeCopyIsNotTakenAndStallsNothing();
    void anotherClientsCopyPastesIntoTheEditor_data();
    void anotherClientsCopyPastesIntoTheEditor();

private:
    // xclip owns the clipboard with data of that type; the history then sees one more change
    // and reads it.
    void xclip(const QString &type, const QByteArray &data, bool waitForRead = true);
    void waitForChange(quint64 before, bool waitForRead = true);
    QStringList kinds() const;

    QTemporaryDir m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CountingPasteboard> m_pasteboard;
    std::unique_ptr<ClipboardHistory> m_history;
};

void ClipboardHostTest::init()
{
    m_clock = std::make_unique<ManualClock>();
    m_pasteboard = std::make_unique<CountingPasteboard>();
    m_history = std::make_unique<ClipboardHistory>(*m_pasteboard, *m_clock);
}

void ClipboardHostTest::cleanup()
{
    m_history.reset();
    m_pasteboard.reset();
    m_clock.reset();
}

void ClipboardHostTest::waitForChange(quint64 before, bool waitForRead)
{
    QTRY_VERIFY(m_pasteboard->changeCount() != before);
    m_clock->advance(ClipboardHistory::pollIntervalMs);
    if (waitForRead)
        QTRY_COMPARE(m_pasteboard->answered, m_pasteboard->asked);
}

void ClipboardHostTest::xclip(const QString &type, const QByteArray &data, bool waitForRead)
{
    const quint64 before = m_pasteboard->changeCount();
    QProcess process;
    process.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), type,
                                            QStringLiteral("-i")});
    QVERIFY(process.waitForStarted());
    process.write(data);
    process.closeWriteChannel();
    // xclip leaves a child behind that serves the copy; the parent ends at once.
    QVERIFY(process.waitForFinished(OrvoTest::kWaitMs));
    waitForChange(before, waitForRead);
}

QStringList ClipboardHostTest::kinds() const
{
    QStringList result;
    for (int row = 0; row < m_history->rowCount(); ++row) {
        const QModelIndex at = m_history->index(row);
        result.append(at.data(ClipboardHistory::KindRole).toString() + u':' + at.data(ClipboardHistory::TitleRole).toString());
    }
    return result;
}

void ClipboardHostTest::recordsOtherClientsCopiesAndRestoresOne()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(&buffer, "PNG");
    const QString a = m_dir.filePath(QStringLiteral("a.txt"));
    const QString b = m_dir.filePath(QStringLiteral("b.txt"));

    xclip(QStringLiteral("UTF8_STRING"), "first copy");
    xclip(QStringLiteral("image/png"), png);
    xclip(QStringLiteral("text/uri-list"), QUrl::fromLocalFile(a).toEncoded() + "\r\n" + QUrl::fromLocalFile(b).toEncoded() + "\r\n");
    xclip(QStringLiteral("UTF8_STRING"), "first copy");
    QCOMPARE(kinds(), (QStringList{"text:first copy", "files:2 items", "image:Image"}));
    QCOMPARE(m_history->entries()[1].content.files, (QList<QUrl>{QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
    QCOMPARE(m_history->entries()[2].content.imageSize, QSize(30, 20));

    // Restoring the picture puts its bytes back where another client reads them.
    const quint64 before = m_pasteboard->changeCount();
    m_history->restore(m_history->entries()[2].id);
    waitForChange(before);
    QCOMPARE(kinds(), (QStringList{"image:Image", "text:first copy", "files:2 items", "image:Image"}));
    QProcess reader;
    reader.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                           QStringLiteral("image/png"), QStringLiteral("-o")});
    // This process serves the selection, so its event loop must keep running meanwhile.
    QTRY_COMPARE(reader.state(), QProcess::NotRunning);
    QCOMPARE(reader.readAllStandardOutput(), png);
}

void ClipboardHostTest::concealedCopyOfAnotherProgramIsNotKept()
{
    xclip(QStringLiteral("UTF8_STRING"), "before");
    const quint64 before = m_pasteboard->changeCount();
    QProcess manager;
    manager.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kOwnArgument)});
    QVERIFY(manager.waitForReadyRead(OrvoTest::kWaitMs));
    waitForChange(before);
    QCOMPARE(kinds(), QStringList{QStringLiteral("text:before")});
    QVERIFY(!m_history->entries().first().content.text.contains(QString::fromLatin1(kSecret)));

    // The next ordinary copy is kept again, and takes the clipboard from the password manager.
    xclip(QStringLiteral("UTF8_STRING"), "after");
    QCOMPARE(kinds(), (QStringList{"text:after", "text:before"}));
    QTRY_COMPARE(manager.state(), QProcess::NotRunning);
}

// The transfer waits on a worker: the poll returns before the copy has arrived.
void ClipboardHostTest::anotherClientsCopyIsReadOffTheMainThread()
{
    const QByteArray text(2 * 1024 * 1024, 'a');
    xclip(QStringLiteral("UTF8_STRING"), text, false);
    QCOMPARE(m_history->rowCount(), 0);
    QCOMPARE(m_pasteboard->answered, m_pasteboard->asked - 1);
    QTRY_COMPARE(m_history->rowCount(), 1);
    QCOMPARE(m_history->entries().first().content.text.size(), text.size());
}

// A 100 MB copy is refused once its first megabytes cross the limit; the main thread keeps
// turning meanwhile, and the next copy is kept.
void ClipboardHostTest::aHugeCopyIsNotTakenAndStallsNothing()
{
    xclip(QStringLiteral("UTF8_STRING"), QByteArray(100 * 1024 * 1024, 'a'), false);
    QCOMPARE(m_pasteboard->answered, m_pasteboard->asked - 1);
    QTRY_COMPARE(m_pasteboard->answered, m_pasteboard->asked);
    QCOMPARE(m_history->rowCount(), 0);

    // An owner that gave up on its transfer may leave the clipboard empty: one more change.
    xclip(QStringLiteral("UTF8_STRING"), "small");
    QTRY_COMPARE(kinds(), QStringList{QStringLiteral("text:small")});
}

void ClipboardHostTest::anotherClientsCopyPastesIntoTheEditor_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("bold");
    QTest::newRow("text with Windows line ends") << QStringLiteral("UTF8_STRING") << QByteArray("one\r\ntwo") << QStringLiteral("one\ntwo") << false;
    QTest::newRow("HTML") << QStringLiteral("text/html") << QByteArray("<p><b>bold</b> words</p>") << QStringLiteral("bold words") << true;
}

// Read on a worker through a connection of its own, the copy goes in as one step.
void ClipboardHostTest::anotherClientsCopyPastesIntoTheEditor()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, expected);
    QFETCH(bool, bold);
    xclip(type, data);
    QTextDocument text;
    TextEditCanvas editor;
    editor.setProperty("acceptRichText", true);
    editor.setDocument(&text);
    editor.paste();
    QTRY_COMPARE_WITH_TIMEOUT(text.toPlainText(), expected, 30000);
    QTextCursor first(&text);
    first.setPosition(1);
    QCOMPARE(first.charFormat().fontWeight() == QFont::Bold, bold);
    editor.undo();
    QVERIFY(text.isEmpty());
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kOwnArgument) == 0)
        return copyConcealed(argc, argv);
    return OrvoTest::run<ClipboardHostTest>(argc, argv);
}

#include "tst_clipboardhost.moc"
