#include "Apps/TextEdit/Canvas/TextEditCanvas.h"
#include "Model/TextEdit/ParagraphLengths.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/TextEdit/SaveNames.h"
#include "Model/TextEdit/RtfCodec.h"
#include "Model/TextEdit/TextReading.h"
#include "Model/TextEdit/TextSnapshot.h"
#include "Model/TextEdit/UnfinishedEdit.h"
#include "Model/TextEdit/UntitledRecovery.h"

#include "FontCatalogFake.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "Waits.h"
#include "TextEditTesting.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// A model over a temporary folder with a file panel that answers as the test says and a window
// whose closes are counted; it keeps untitled text in the folder given, else in one of its own.
struct Editor
{
    explicit Editor(const QString &recoveryFolder = QString())
        : parts(clock)
        , model({disk, codec, FontCatalogFake::installed(), parts.confirm, parts.defaults, clock,
                 [this](FolderPickerRequest request) { panel = std::move(request); }, QUrl::fromLocalFile(dir.path()),
                 [this] { ++windowCloses; },
                 recoveryFolder.isEmpty() ? dir.filePath(QStringLiteral("Recovery")) : recoveryFolder})
    {
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QUrl url(const QString &name) const { return QUrl::fromLocalFile(path(name)); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Opens and waits for the read to end; the document, or null when the read failed.
    TextDocument *open(const QString &name)
    {
        model.open(url(name));
        TextDocument *document = model.current();
        if (!document || !document->loading())
            return document;
        QPointer<TextDocument> opening(document);
        if (!QTest::qWaitFor([&] { return !opening || !opening->loading(); }, OrvoTest::kWaitMs))
            return nullptr;
        return opening && model.documents().contains(opening.get()) ? opening.get() : nullptr;
    }

    // The file read as the model reads it, RTF through the real reader.
    TextReading::Reading readWithRtf(const QString &name) const
    {
        const RtfCodec rtf(FontCatalogFake::installed());
        return TextReading::read(disk, path(name), name.endsWith(QStringLiteral(".rtf")), rtf);
    }

    // Waits for the next write to end; whether it succeeded.
    bool waitWritten()
    {
        QSignalSpy written(&model, &TextEditModel::written);
        if (!written.wait(OrvoTest::kWaitMs))
            return false;
        return written.first().at(1).toBool();
    }

    // A plain document without a file: only opening makes plain documents, so a file is opened
    // and its name taken away.
    TextDocument *untitledPlain()
    {
        write(QStringLiteral("seed.txt"), "");
        TextDocument *seed = open(QStringLiteral("seed.txt"));
        seed->setUrl(QUrl());
        return seed;
    }

    void answerPanel(const QString &name)
    {
        QVERIFY(panel.has_value());
        const FolderPickerRequest request = *std::exchange(panel, std::nullopt);
        request.done({QUrl::fromLocalFile(dir.filePath(name))});
    }

    QTemporaryDir dir;
    ManualClock clock;
    SystemParts parts;
    HostFileSystemFake disk;
    PlainRichCodec codec;
    std::optional<FolderPickerRequest> panel;
    int windowCloses = 0;
    TextEditModel model;
};

} // namespace

class TextEditModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opening_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << "notes.txt" << QByteArray("one\ntwo") << false << "one\ntwo";
        QTest::newRow("RTF in capitals is rich") << "LETTER.RTF" << QByteArray("{\\rtf hello") << true << "hello";
        QTest::newRow("a .rtf holding plain text opens as plain text")
            << "written.rtf" << QByteArray("just words") << false << "just words";
        QTest::newRow("an unknown extension is read as text") << "data.weird" << QByteArray("x") << false << "x";
        QTest::newRow("not UTF-8 reads as Latin-1") << "old.txt" << QByteArray("caf\xe9") << false << "café";
        QTest::newRow("NUL bytes are kept") << "nul.txt" << QByteArray("a\0b", 3) << false << QString::fromUtf8("a\0b", 3);
    }
    void opening()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Editor e;
        e.write(name, bytes);
        TextDocument *document = e.open(name);
        QVERIFY(document);
        QTEST(document->isRich(), "rich");
        QTEST(document->text()->toPlainText(), "text");
        QCOMPARE(document->revision(), qint64(0));
        QVERIFY(!document->edited());
        // Undo starts at the text as read: reading it is not a step, the first change is.
        QVERIFY(!document->text()->isUndoAvailable());
        QTextCursor(document->text()).insertText(QStringLiteral("x"));
        QCOMPARE(document->revision(), qint64(1));
        QVERIFY(document->text()->isUndoAvailable());
    }

    // A file is read and its text built on threads of the editor's own: work filling the shared
    // pool does not keep it from opening.
    void aFileOpensWhileTheSharedPoolIsBusy()
    {
        Editor e;
        e.write(QStringLiteral("letter.rtf"), QByteArray("{\\rtf hello"));
        QThreadPool &shared = *QThreadPool::globalInstance();
        const int threads = shared.maxThreadCount();
        QSemaphore started;
        QSemaphore finish;
        for (int n = 0; n < threads; ++n) {
            shared.start([&] {
                started.release();
                finish.acquire();
            });
        }
        const auto release = qScopeGuard([&] {
            finish.release(threads);
            shared.waitForDone();
        });
        started.acquire(threads);
        TextDocument *document = e.open(QStringLiteral("letter.rtf"));
        QVERIFY(document);
        QVERIFY(document->isRich());
        QCOMPARE(document->text()->toPlainText(), QStringLiteral("hello"));
    }

    void theSameFileIsOpenedOnce()
    {
        Editor e;
        e.write(QStringLiteral("a.txt"), "a");
        QDir(e.dir.path()).mkdir(QStringLiteral("sub"));
        TextDocument *first = e.open(QStringLiteral("a.txt"));
        e.model.newDocument();
        for (const QString &again : {QStringLiteral("a.txt"), QStringLiteral("./a.txt"), QStringLiteral("sub/../a.txt")}) {
            e.model.open(e.url(again));
            QCOMPARE(e.model.current(), first);
            QCOMPARE(int(e.model.documents().size()), 2);
        }
    }

    void anEmptyUntitledDocumentMakesWayForAFile_data()
    {
        QTest::addColumn<QString>("untitledText");
        QTest::addColumn<int>("documents");
        QTest::newRow("empty: replaced") << "" << 1;
        QTest::newRow("with text: kept") << "draft" << 2;
    }
    void anEmptyUntitledDocumentMakesWayForAFile()
    {
        QFETCH(QString, untitledText);
        Editor e;
        e.write(QStringLiteral("a.txt"), "a");
        e.model.newDocument();
        typeAtEnd(e.model.current(), untitledText);
        TextDocument *opened = e.open(QStringLiteral("a.txt"));
        QTEST(int(e.model.documents().size()), "documents");
        QCOMPARE(e.model.current(), opened);
    }

    // The tab comes at once, so a window opened right after shows it rather than making an
    // untitled one; a read that fails takes it away and puts the untitled document back.
    void aFailedReadPutsBackTheUntitledDocument()
    {
        Editor e;
        e.model.newDocument();
        TextDocument *untitled = e.model.current();
        QVERIFY(::mkfifo(qPrintable(e.path(QStringLiteral("pipe.txt"))), 0600) == 0);
        e.model.open(e.url(QStringLiteral("pipe.txt")));
        QCOMPARE(int(e.model.documents().size()), 1);
        QVERIFY(e.model.current()->loading());
        QTRY_COMPARE(e.model.current(), untitled);
        QCOMPARE(int(e.model.documents().size()), 1);
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“pipe.txt” can’t be opened"));
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("Text Editor opens plain text and RTF files."));
    }

    // A file gone since it was shown is not called the wrong kind of file.
    void aFileThatCantBeOpenedIsToldWhy_data()
    {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("message");
        QTest::newRow("pipe") << "pipe" << "Text Editor opens plain text and RTF files.";
        QTest::newRow("gone") << "" << "The item can’t be found.";
        QTest::newRow("link to nothing") << "link" << "The item can’t be found.";
    }
    void aFileThatCantBeOpenedIsToldWhy()
    {
        QFETCH(QString, made);
        Editor e;
        const QString path = e.path(QStringLiteral("letter.txt"));
        if (made == "pipe")
            QVERIFY(::mkfifo(qPrintable(path), 0600) == 0);
        if (made == "link")
            QVERIFY(QFile::link(e.path(QStringLiteral("gone.txt")), path));
        QVERIFY(!e.open(QStringLiteral("letter.txt")));
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“letter.txt” can’t be opened"));
        QTEST(e.parts.confirm.message(), "message");
    }

    void aFileAboveTheCapCantBeOpened()
    {
        Editor e;
        QFile big(e.path(QStringLiteral("big.log")));
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(TextReading::kSizeCap + 1));
        big.close();
        QVERIFY(!e.open(QStringLiteral("big.log")));
        QVERIFY(e.model.documents().isEmpty());
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“big.log” can’t be opened"));
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("It is too large for Text Editor to open."));
    }

    // Paragraphs cost memory far beyond their bytes: a file of too many is refused as too big.
    void aFileOfTooManyParagraphsCantBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const qsizetype bound = RichText::maxPieces;
        QTest::newRow("line feeds") << "lines.txt" << QByteArray(bound, '\n');
        QByteArray marks = "{\\rtf1 ";
        for (qsizetype i = 0; i <= bound; ++i)
            marks.append("\\par");
        QTest::newRow("RTF paragraph marks") << "marks.rtf" << marks + '}';
    }
    void aFileOfTooManyParagraphsCantBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Editor e;
        e.write(name, bytes);
        const TextReading::Reading reading = e.readWithRtf(name);
        QVERIFY(!reading.opened);
        QCOMPARE(reading.refusal, TextReading::Refusal::tooLarge);
        QCOMPARE(TextReading::reason(reading.refusal), QStringLiteral("It is too large for Text Editor to open."));
    }

    // A paragraph is laid out whole whenever it is shown: one past the bound is refused, with the
    // reason, before its text is built; one at the bound opens whole.
    void aLineBeyondTheBoundIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        const qsizetype bound = ParagraphLengths::kMaxCharacters;
        const QByteArray line(bound, 'w');
        QTest::newRow("plain at the bound") << "at.txt" << QByteArray("a\n" + line + "\r\nb") << true;
        QTest::newRow("plain past it") << "past.txt" << QByteArray("a\n" + line + "w\r\nb") << false;
        QTest::newRow("the last line past it") << "last.txt" << QByteArray("a\n" + line + 'w') << false;
        QTest::newRow("RTF at the bound") << "at.rtf" << QByteArray("{\\rtf1 a\\par " + line + "}") << true;
        QTest::newRow("RTF past it, in two runs")
            << "past.rtf" << QByteArray("{\\rtf1 a\\par " + line + "{\\b w}}") << false;
    }
    void aLineBeyondTheBoundIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        Editor e;
        e.write(name, bytes);
        const TextReading::Reading reading = e.readWithRtf(name);
        QCOMPARE(reading.opened.has_value(), opens);
        if (opens) {
            QCOMPARE(reading.opened->text->findBlockByNumber(1).length() - 1, int(ParagraphLengths::kMaxCharacters));
            return;
        }
        QCOMPARE(reading.refusal, TextReading::Refusal::lineTooLong);
        // What the user is told.
        QVERIFY(!e.open(name));
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“%1” can’t be opened").arg(name));
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("It has a line too long for Text Editor to open."));
    }

    void paragraphsOfPlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("paragraphs");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("longest");
        QTest::newRow("nothing is one") << "" << 1 << 0 << 0 << 0;
        QTest::newRow("line feed") << "a\nbc" << 2 << 1 << 2 << 2;
        QTest::newRow("carriage return") << "abc\rb" << 2 << 3 << 1 << 3;
        QTest::newRow("a pair of both is one break") << "a\r\nbcd\r\n" << 3 << 1 << 0 << 3;
        QTest::newRow("a feed before a return is two") << "\n\r" << 3 << 0 << 0 << 0;
        QTest::newRow("paragraph separator") << "a\u2029b" << 2 << 1 << 1 << 1;
        QTest::newRow("a line separator is no paragraph") << "a\u2028b" << 1 << 3 << 3 << 3;
    }
    void paragraphsOfPlainText()
    {
        QFETCH(QString, text);
        QTextDocument document;
        document.setPlainText(text);
        const ParagraphLengths lengths = ParagraphLengths::of(text);
        QTEST(int(lengths.count), "paragraphs");
        QTEST(document.blockCount(), "paragraphs");
        QTEST(int(lengths.first), "first");
        QTEST(int(lengths.last), "last");
        QTEST(int(lengths.longest), "longest");
        // The document's own paragraphs measure the same.
        const ParagraphLengths blocks = ParagraphLengths::of(document);
        QCOMPARE(blocks.count, lengths.count);
        QCOMPARE(blocks.first, lengths.first);
        QCOMPARE(blocks.last, lengths.last);
        QCOMPARE(blocks.longest, lengths.longest);
    }

    // A text put into a paragraph joins its first paragraph to the text before it and its last
    // to the text after it.
    void aTextPutIntoAParagraphFitsTheBound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("fits");
        const int bound = int(ParagraphLengths::kMaxCharacters);
        QTest::newRow("one paragraph, filling it") << "abc" << bound - 5 << 2 << true;
        QTest::newRow("one paragraph, a character over") << "abc" << bound - 5 << 3 << false;
        QTest::newRow("the first joins what is before") << "abc\nd" << bound - 3 << bound - 1 << true;
        QTest::newRow("the first over") << "abc\nd" << bound - 2 << 0 << false;
        QTest::newRow("the last over") << "a\nbc" << 0 << bound - 1 << false;
        QTest::newRow("a break splits a long paragraph") << "\n" << bound << bound << true;
        QTest::newRow("a middle paragraph over")
            << QString(u'\n' + QString(bound + 1, u'x') + u'\n') << 0 << 0 << false;
    }
    void aTextPutIntoAParagraphFitsTheBound()
    {
        QFETCH(QString, text);
        QFETCH(int, before);
        QFETCH(int, after);
        QTEST(ParagraphLengths::of(text).fitBetween(before, after), "fits");
    }

    void latin1IsSavedBackAsUtf8()
    {
        Editor e;
        e.write(QStringLiteral("old.txt"), "caf\xe9");
        TextDocument *document = e.open(QStringLiteral("old.txt"));
        typeAtEnd(document, QStringLiteral("!"));
        e.model.save(document);
        QVERIFY(e.waitWritten());
        QCOMPARE(readFile(e.path(QStringLiteral("old.txt"))), QStringLiteral("café!"));
        QVERIFY(!document->edited());
    }

    // A name never changes what a document is: plain text saved as .rtf is written as plain text,
    // and reopens as plain text.
    void aPlainDocumentSavedAsRtfReopens()
    {
        Editor e;
        TextDocument *plain = e.untitledPlain();
        typeAtEnd(plain, QStringLiteral("words"));
        e.model.save(plain);
        e.answerPanel(QStringLiteral("page.rtf"));
        QVERIFY(e.waitWritten());
        QCOMPARE(readFile(e.path(QStringLiteral("page.rtf"))), QStringLiteral("words"));
        e.model.close(plain);
        QVERIFY(e.model.documents().isEmpty());
        TextDocument *reopened = e.open(QStringLiteral("page.rtf"));
        QVERIFY(reopened);
        QVERIFY(!reopened->isRich());
        QCOMPARE(reopened->text()->toPlainText(), QStringLiteral("words"));
    }

    void savingNamesTheFile_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("saved");
        QTest::newRow("rich") << true << "Untitled.rtf" << QStringList{} << "Untitled.rtf";
        QTest::newRow("taken twice") << true << "Untitled.rtf" << QStringList{"Untitled.rtf", "Untitled 2.rtf"}
                                     << "Untitled 3.rtf";
        QTest::newRow("blanks and a slash") << true << " my/notes " << QStringList{} << "my-notes.rtf";
        QTest::newRow("plain gets .txt") << false << "list" << QStringList{} << "list.txt";
        QTest::newRow("a typed extension stays") << false << "page.rtf" << QStringList{} << "page.rtf";
        QTest::newRow("nothing is Untitled") << true << " \t" << QStringList{} << "Untitled.rtf";
    }
    void savingNamesTheFile()
    {
        QFETCH(bool, rich);
        QFETCH(QString, typed);
        QFETCH(QStringList, existing);
        Editor e;
        for (const QString &name : existing)
            e.write(name, "old");
        if (rich)
            e.model.newDocument();
        else
            e.untitledPlain();
        TextDocument *document = e.model.current();
        typeAtEnd(document, QStringLiteral("body"));
        e.model.save(document);
        QVERIFY(e.panel);
        QCOMPARE(e.panel->mode.name, SaveNames::proposed(rich));
        QCOMPARE(e.panel->rememberKey, QStringLiteral("textedit.save"));
        e.model.save(document, typed, QUrl::fromLocalFile(e.dir.path()));
        QVERIFY(e.waitWritten());
        QFETCH(QString, saved);
        QCOMPARE(document->url(), e.url(saved));
        QVERIFY(readFile(e.path(saved)).endsWith(QStringLiteral("body")));
        for (const QString &name : existing)
            QCOMPARE(readFile(e.path(name)), QStringLiteral("old"));
    }

    void autosaveFollowsTheLastKey()
    {
        Editor e;
        e.write(QStringLiteral("a.txt"), "");
        TextDocument *document = e.open(QStringLiteral("a.txt"));
        typeAtEnd(document, QStringLiteral("a"));
        e.clock.advance(1000);
        typeAtEnd(document, QStringLiteral("b"));
        e.clock.advance(1100);
        OrvoTest::expectNothingFor(50);
        QVERIFY(document->edited());
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QString());
        e.clock.advance(100);
        QVERIFY(e.waitWritten());
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QStringLiteral("ab"));
        QVERIFY(!document->edited());

        e.model.newDocument();
        typeAtEnd(e.model.current(), QStringLiteral("never written"));
        QCOMPARE(e.clock.pendingCount(e.model.current()), 0);
    }

    void closingChoosesTheTabBefore_data()
    {
        QTest::addColumn<int>("closed");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("the middle tab: the one before") << 1 << 0;
        QTest::newRow("the first tab: the new first") << 0 << 0;
        QTest::newRow("the last tab: the one before") << 2 << 1;
    }
    void closingChoosesTheTabBefore()
    {
        QFETCH(int, closed);
        Editor e;
        for (int i = 0; i < 3; ++i)
            e.model.newDocument();
        const QList<TextDocument *> documents = e.model.documents();
        e.model.setCurrentID(documents.at(closed)->id());
        e.model.close(documents.at(closed));
        QFETCH(int, shownAfter);
        QCOMPARE(e.model.current(), e.model.documents().at(shownAfter));
        QCOMPARE(e.windowCloses, 0);
    }

    void closingAnUnselectedTabKeepsTheCurrentOne()
    {
        Editor e;
        e.model.newDocument();
        e.model.newDocument();
        TextDocument *shown = e.model.current();
        e.model.close(e.model.documents().first());
        QCOMPARE(e.model.current(), shown);
    }

    void theLastCloseClosesTheWindow()
    {
        Editor e;
        e.model.newDocument();
        e.model.close(e.model.current());
        QVERIFY(e.model.documents().isEmpty());
        QCOMPARE(e.model.current(), nullptr);
        QCOMPARE(e.windowCloses, 1);
    }

    // Freeing a long text holds a thread for tens of milliseconds: a closed one is freed on a
    // thread other than the main one, whether it was made new or read from a file.
    void aClosedTextIsFreedOffTheMainThread_data()
    {
        QTest::addColumn<bool>("read");
        QTest::newRow("a new text") << false;
        QTest::newRow("a file's text") << true;
    }
    void aClosedTextIsFreedOffTheMainThread()
    {
        QFETCH(bool, read);
        Editor e;
        e.write(QStringLiteral("letter.txt"), QByteArray("a line of a long letter\n").repeated(30000));
        if (!read)
            e.model.newDocument();
        TextDocument *document = read ? e.open(QStringLiteral("letter.txt")) : e.model.current();
        QVERIFY(document);
        // Laid out, with the timers a long text's layout keeps, which go with it.
        document->text()->documentLayout();
        std::atomic<QThread *> freedOn = nullptr;
        connect(document->text(), &QObject::destroyed, [&freedOn] { freedOn = QThread::currentThread(); });
        e.model.close(document);
        QVERIFY(QTest::qWaitFor([&] { return freedOn.load() != nullptr; }, OrvoTest::kWaitMs));
        QVERIFY(freedOn.load() != QThread::currentThread());
    }

    void untitledTextAsksBeforeItGoes()
    {
        Editor e;
        e.model.newDocument();
        TextDocument *document = e.model.current();
        typeAtEnd(document, QStringLiteral("draft"));
        e.model.close(document);
        QCOMPARE(int(e.model.documents().size()), 1);
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("Discard “Untitled”?"));
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("It has never been saved. Its text will be lost."));
        e.parts.confirm.answer(false);
        QCOMPARE(int(e.model.documents().size()), 1);
        e.model.close(document);
        e.parts.confirm.answer(true);
        QVERIFY(e.model.documents().isEmpty());
    }

    // A close whose write fails keeps the tab and its text; closing again writes again, and a
    // second failure asks before the text goes.
    void aFailedCloseKeepsTheDocument()
    {
        Editor e;
        e.write(QStringLiteral("a.txt"), "");
        TextDocument *document = e.open(QStringLiteral("a.txt"));
        typeAtEnd(document, QStringLiteral("precious"));
        e.disk.fail(e.path(QStringLiteral("a.txt")), EROFS);
        e.model.close(document);
        QVERIFY(!e.waitWritten());
        QCOMPARE(e.model.documents(), QList<TextDocument *>{document});
        QVERIFY(document->edited());
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“a.txt” couldn’t be saved"));
        e.parts.confirm.answer(true);

        e.model.close(document);
        QVERIFY(!e.waitWritten());
        QCOMPARE(int(e.model.documents().size()), 1);
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("Discard “a.txt”?"));
        QVERIFY(e.parts.confirm.message().contains(QStringLiteral("couldn’t be saved")));
        e.parts.confirm.answer(false);
        QCOMPARE(int(e.model.documents().size()), 1);

        e.disk.succeed(e.path(QStringLiteral("a.txt")));
        e.model.close(document);
        QVERIFY(e.waitWritten());
        QVERIFY(e.model.documents().isEmpty());
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QStringLiteral("precious"));
    }

    // An autosave onto a full disk leaves the letter on the disk as it was and says so, and so
    // does saving everything on the way out.
    void aFullDiskKeepsTheFileAndSaysSo()
    {
        Editor e;
        const QString letter = QStringLiteral("Dear Ann,\n").repeated(649);
        e.write(QStringLiteral("letter.txt"), letter.toUtf8());
        TextDocument *document = e.open(QStringLiteral("letter.txt"));
        e.disk.setFreeSpace(100);
        typeAtEnd(document, QStringLiteral("Yours, Bo"));
        e.clock.advance(1200);
        QVERIFY(!e.waitWritten());
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“letter.txt” couldn’t be saved"));
        QCOMPARE(e.parts.confirm.message(), qt_error_string(ENOSPC));
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), letter);
        QVERIFY(document->edited());
        e.parts.confirm.answer(true);
        QVERIFY(!e.model.saveAll());
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), letter);
    }

    void saveAllWritesWhatHasAFileAndLeavesUntitledText()
    {
        Editor e;
        e.write(QStringLiteral("a.txt"), "");
        e.write(QStringLiteral("b.txt"), "");
        TextDocument *a = e.open(QStringLiteral("a.txt"));
        TextDocument *b = e.open(QStringLiteral("b.txt"));
        e.model.newDocument();
        typeAtEnd(a, QStringLiteral("A"));
        typeAtEnd(e.model.current(), QStringLiteral("draft"));
        e.disk.fail(e.path(QStringLiteral("b.txt")), EROFS);
        typeAtEnd(b, QStringLiteral("B"));
        QVERIFY(!e.model.saveAll());
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QStringLiteral("A"));
        QVERIFY(b->edited());
        QCOMPARE(int(e.model.documents().size()), 3);
        e.disk.succeed(e.path(QStringLiteral("b.txt")));
        QVERIFY(e.model.saveAll());
    }

    // A save whose text was taken before saveAll lands after it: it must not take the newer text
    // back, and the document must not say saved with older text on the disk.
    void aSaveThatLandsAfterSaveAllKeepsItsNewerText()
    {
        Editor e;
        e.write(QStringLiteral("a.txt"), "");
        TextDocument *document = e.open(QStringLiteral("a.txt"));
        typeAtEnd(document, QStringLiteral("A"));
        e.model.save(document);
        // The save's copy of the text is taken; its write waits for the event loop.
        auto *snapshot = document->findChild<TextSnapshot *>();
        QVERIFY(snapshot);
        QCoreApplication::sendPostedEvents(snapshot, QEvent::MetaCall);
        typeAtEnd(document, QStringLiteral("B"));
        QCOMPARE(e.model.pendingWrites(), 1);
        QVERIFY(e.model.saveAll());

        QTRY_COMPARE(e.model.pendingWrites(), 0);
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QStringLiteral("AB"));
        QVERIFY(!document->edited());
    }

    // A disk that stops answering holds the writer, never the caller: saving everything gives up
    // in time and says so, and gives up at once while the disk still holds it; once the disk
    // answers, the held write lands and the letter reads as saved.
    void savingEverythingGivesUpOnADiskThatStopsAnswering()
    {
        Editor e;
        e.write(QStringLiteral("letter.txt"), "Dear Ann,");
        TextDocument *letter = e.open(QStringLiteral("letter.txt"));
        e.disk.holdWrites(e.dir.path());
        const auto release = qScopeGuard([&e] { e.disk.release(); });
        typeAtEnd(letter, QStringLiteral(" hello"));

        QVERIFY(!e.model.saveAll());
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“letter.txt” couldn’t be saved"));
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("The disk didn’t answer in time."));
        QVERIFY(letter->edited());
        e.parts.confirm.answer(true);
        QVERIFY(!e.model.saveAll());
        QCOMPARE(e.disk.heldWrites(), 1);
        e.parts.confirm.answer(true);

        e.disk.release();
        QTRY_VERIFY(!letter->edited());
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), QStringLiteral("Dear Ann, hello"));
        typeAtEnd(letter, QStringLiteral("!"));
        QTRY_VERIFY(e.model.saveAll());
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), QStringLiteral("Dear Ann, hello!"));
    }

    // A write the disk keeps is told as not saved at its limit, as a failed one is, and no longer
    // keeps a quit waiting; a close then keeps the tab, and a second close asks before the text
    // goes. When the disk answers at last, the text reads as saved.
    void aWriteTheDiskKeepsIsToldAtItsLimit()
    {
        Editor e;
        e.write(QStringLiteral("letter.txt"), "");
        TextDocument *letter = e.open(QStringLiteral("letter.txt"));
        e.disk.holdWrites(e.dir.path());
        const auto release = qScopeGuard([&e] { e.disk.release(); });
        typeAtEnd(letter, QStringLiteral("typed"));
        e.clock.advance(1200);
        QTRY_COMPARE(e.disk.heldWrites(), 1);
        QCOMPARE(e.model.pendingWrites(), 1);
        QSignalSpy written(&e.model, &TextEditModel::written);
        e.clock.advance(TextEditModel::writeLimitMs);
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().at(1).toBool(), false);
        QCOMPARE(e.model.pendingWrites(), 0);
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("The disk didn’t answer in time."));
        e.parts.confirm.answer(true);

        e.model.close(letter);
        e.clock.advance(TextEditModel::writeLimitMs);
        QCOMPARE(e.model.documents(), QList<TextDocument *>{letter});
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("“letter.txt” couldn’t be saved"));
        e.parts.confirm.answer(true);
        e.model.close(letter);
        e.clock.advance(TextEditModel::writeLimitMs);
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("Discard “letter.txt”?"));
        e.parts.confirm.answer(false);
        QCOMPARE(e.model.documents(), QList<TextDocument *>{letter});

        e.disk.release();
        QTRY_VERIFY(!letter->edited());
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), QStringLiteral("typed"));
    }

    // A write that lands after its limit marks as saved the text it wrote, never what was typed
    // since, which a close then writes.
    void aLateWriteLeavesLaterTypingEdited()
    {
        Editor e;
        e.write(QStringLiteral("letter.txt"), "");
        TextDocument *letter = e.open(QStringLiteral("letter.txt"));
        e.disk.holdWrites(e.dir.path());
        const auto release = qScopeGuard([&e] { e.disk.release(); });
        typeAtEnd(letter, QStringLiteral("typed"));
        e.clock.advance(1200);
        QTRY_COMPARE(e.disk.heldWrites(), 1);
        e.clock.advance(TextEditModel::writeLimitMs);
        QCOMPARE(e.parts.confirm.message(), QStringLiteral("The disk didn’t answer in time."));
        e.parts.confirm.answer(true);
        const qint64 written = letter->revision();

        typeAtEnd(letter, QStringLiteral("!"));
        e.disk.release();
        QTRY_COMPARE(letter->savedRevision(), written);
        QVERIFY(letter->edited());
        QCOMPARE(readFile(e.path(QStringLiteral("letter.txt"))), QStringLiteral("typed"));
    }

    // A model that goes while a file it opens is still being read waits for the read: no worker
    // reads on in a disk and codec that their lender may let go with the model.
    void aModelGoneWaitsForTheFileItOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("letter.txt"));
        QFile(path).open(QIODevice::WriteOnly);
        ManualClock clock;
        SystemParts parts(clock);
        HostFileSystemFake disk;
        PlainRichCodec codec;
        disk.hold();
        QSemaphore closing;
        std::thread releaser([&] {
            closing.acquire();
            // Long enough for a model that did not wait to be gone.
            QThread::msleep(200);
            disk.release();
        });
        {
            TextEditModel model({disk, codec, FontCatalogFake::installed(), parts.confirm, parts.defaults, clock,
                                 [](FolderPickerRequest) {}, QUrl::fromLocalFile(dir.path()), [] {},
                                 dir.filePath(QStringLiteral("Recovery"))});
            model.open(QUrl::fromLocalFile(path));
            QTRY_COMPARE(disk.heldReads(), 1);
            closing.release();
        }
        const int heldAfterwards = disk.heldReads();
        releaser.join();
        QCOMPARE(heldAfterwards, 0);
    }

    // A save asked for while a long paste is still going in writes all of the paste, never the part
    // in so far: at once (saveAll, at an ending) by putting the rest in first, over several turns
    // by waiting for it.
    void aSaveDuringAPasteWritesAllOfIt_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("save all") << true;
        QTest::newRow("save") << false;
    }
    void aSaveDuringAPasteWritesAllOfIt()
    {
        QFETCH(bool, atOnce);
        QString pasted;
        for (int line = 0; line < 100000; ++line)
            pasted += QStringLiteral("line %1 of a long paste\n").arg(line);
        auto *data = new QMimeData;
        data->setText(pasted);
        QGuiApplication::clipboard()->setMimeData(data);
        Editor e;
        e.write(QStringLiteral("a.txt"), "before after");
        TextDocument *document = e.open(QStringLiteral("a.txt"));
        QVERIFY(document);
        TextEditCanvas editor;
        editor.setDocument(document->text());
        editor.select(7, 7);

        bool saveAsked = false;
        bool underWay = false;
        bool savedAll = false;
        QSignalSpy written(&e.model, &TextEditModel::written);
        connect(document->text(), &QTextDocument::contentsChange, &editor, [&] {
            if (saveAsked)
                return;
            saveAsked = true;
            // On the next turn, while the rest of the paste is still to come.
            QTimer::singleShot(0, &editor, [&] {
                underWay = UnfinishedEdit::of(*document->text()) != nullptr;
                if (atOnce)
                    savedAll = e.model.saveAll();
                else
                    e.model.save(document);
            });
        });
        editor.paste();
        QTRY_VERIFY_WITH_TIMEOUT(saveAsked && (savedAll || !written.isEmpty()), 30000);
        QVERIFY2(underWay, "the paste was all in before the save was asked for");
        QCOMPARE(readFile(e.path(QStringLiteral("a.txt"))), QStringLiteral("before ") + pasted + QStringLiteral("after"));
        QVERIFY(!document->edited());
    }

    // Untitled text kept at an ending comes back at the next start as untitled documents, rich or
    // plain as they were and in their order; documents with files and empty ones are not kept.
    // A kept file stays until its text is saved under a name or discarded, so a crash before then
    // loses nothing.
    void untitledTextIsKeptAndReopened()
    {
        QTemporaryDir kept;
        const QString folder = kept.filePath(QStringLiteral("Recovery"));
        {
            Editor e(folder);
            e.write(QStringLiteral("a.txt"), "");
            typeAtEnd(e.open(QStringLiteral("a.txt")), QStringLiteral("has a file"));
            e.model.newDocument();
            typeAtEnd(e.model.current(), QStringLiteral("rich draft"));
            e.model.newDocument();
            typeAtEnd(e.untitledPlain(), QStringLiteral("plain draft"));
            e.model.keepUnsaved();
            // A second signal keeps nothing more.
            e.model.keepUnsaved();
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        }

        Editor next(folder);
        QSignalSpy reopened(&next.model, &TextEditModel::keptTextReopened);
        next.model.reopenKept();
        QTRY_COMPARE(next.model.documents().size(), 2);
        QCOMPARE(reopened.size(), 1);
        const QList<TextDocument *> documents = next.model.documents();
        QCOMPARE(documents[0]->text()->toPlainText(), QStringLiteral("rich draft"));
        QVERIFY(documents[0]->isRich());
        QCOMPARE(documents[1]->text()->toPlainText(), QStringLiteral("plain draft"));
        QVERIFY(!documents[1]->isRich());
        for (const TextDocument *document : documents)
            QVERIFY(document->url().isEmpty());
        QVERIFY(!next.model.askBeforeLeaving());
        OrvoTest::expectNothingFor(50);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);

        next.parts.confirm.answer(true);
        next.model.save(documents[1], QStringLiteral("plain.txt"), QUrl::fromLocalFile(next.dir.path()));
        QVERIFY(next.waitWritten());
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
        QVERIFY(next.model.askBeforeLeaving());
    }

    // What a user can't open for its length comes back whole when the program kept it itself: it
    // was all held before.
    void keptTextComesBackWhateverItsLength_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("paragraphs");
        QTest::addColumn<qsizetype>("longest");
        const qsizetype many = RichText::maxPieces + 1;
        QTest::newRow("line feeds") << "lines.txt" << QByteArray(many - 1, '\n') << many << qsizetype(0);
        QByteArray marks = "{\\rtf1 ";
        for (qsizetype i = 0; i < many; ++i)
            marks.append("\\par");
        QTest::newRow("RTF paragraph marks") << "marks.rtf" << marks + '}' << many << qsizetype(0);
        const qsizetype past = ParagraphLengths::kMaxCharacters + 1;
        QTest::newRow("a line past the bound")
            << "line.txt" << QByteArray("a\n" + QByteArray(past, 'w')) << qsizetype(2) << past;
    }
    void keptTextComesBackWhateverItsLength()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, paragraphs);
        QFETCH(qsizetype, longest);
        Editor e;
        QVERIFY(QDir().mkpath(e.path(QStringLiteral("Recovery"))));
        e.write(QStringLiteral("Recovery/") + name, bytes);
        const RtfCodec codec(FontCatalogFake::installed());
        const bool rich = name.endsWith(QStringLiteral(".rtf"));
        QVERIFY(!TextReading::read(e.disk, e.path(QStringLiteral("Recovery/") + name), rich, codec).opened);
        const UntitledRecovery::Found found = UntitledRecovery::read(e.disk, codec, e.path(QStringLiteral("Recovery")));
        QCOMPARE(found.texts.size(), 1);
        QVERIFY(found.unreadable.isEmpty());
        QCOMPARE(found.texts.first().opened.isRich, rich);
        const ParagraphLengths lengths = ParagraphLengths::of(*found.texts.first().opened.text);
        QVERIFY2(lengths.count >= paragraphs, qPrintable(QString::number(lengths.count)));
        QCOMPARE(lengths.longest, longest);
    }

    // A kept file that can't be read is told with the folder it stays in; the others open.
    void keptTextThatCantBeReadIsTold()
    {
        Editor e;
        const QString folder = e.path(QStringLiteral("Recovery"));
        QVERIFY(QDir().mkpath(folder));
        e.write(QStringLiteral("Recovery/0000 a.txt"), "draft");
        QVERIFY(::mkfifo(QFile::encodeName(folder + QStringLiteral("/0001 a.txt")).constData(), 0600) == 0);
        QSignalSpy unreadable(&e.model, &TextEditModel::keptTextUnreadable);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read")));
        e.model.reopenKept();
        QVERIFY(unreadable.wait());
        QCOMPARE(unreadable.first().first().toString(), folder);
        QCOMPARE(int(e.model.documents().size()), 1);
        QCOMPARE(e.model.documents().first()->text()->toPlainText(), QStringLiteral("draft"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/0001 a.txt")));
    }

    // At an ending nobody can be asked about, an edit whose file can't be written, whether the disk
    // refuses it or does not answer, is kept as untitled text is, said in the log, and comes back
    // as untitled text at the next start.
    void editsThatCantBeWrittenAreKeptAtTheEnd_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("a folder turned read-only") << true;
        QTest::newRow("a disk that does not answer") << false;
    }
    void editsThatCantBeWrittenAreKeptAtTheEnd()
    {
        QFETCH(bool, answers);
        QTemporaryDir kept;
        const QString folder = kept.filePath(QStringLiteral("Recovery"));
        {
            Editor e(folder);
            e.write(QStringLiteral("letter.txt"), "Dear Ann,");
            TextDocument *letter = e.open(QStringLiteral("letter.txt"));
            if (answers)
                e.disk.fail(e.path(QStringLiteral("letter.txt")), EROFS);
            else
                e.disk.holdWrites(e.dir.path());
            const auto release = qScopeGuard([&e] { e.disk.release(); });
            typeAtEnd(letter, QStringLiteral(" yours"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("letter.txt.*could not be written")));
            e.model.keepUnsaved();
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        }

        Editor next(folder);
        next.model.reopenKept();
        QTRY_COMPARE(next.model.documents().size(), 1);
        TextDocument *document = next.model.documents().first();
        QVERIFY(document->url().isEmpty());
        QVERIFY(!document->isRich());
        QCOMPARE(document->text()->toPlainText(), QStringLiteral("Dear Ann, yours"));
    }

    // Untitled text the program had to keep before the earlier ending's text was open: the kept
    // files are then all that holds that text, and they stay.
    void keptFilesStayWhenKeptAgainBeforeTheyOpen()
    {
        QTemporaryDir kept;
        const QString folder = kept.filePath(QStringLiteral("Recovery"));
        {
            Editor e(folder);
            e.model.newDocument();
            typeAtEnd(e.model.current(), QStringLiteral("draft"));
            e.model.keepUnsaved();
        }
        {
            Editor next(folder);
            next.model.reopenKept();
            next.model.keepUnsaved();
            QTRY_COMPARE(next.model.documents().size(), 1);
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    // A recovery folder that can't be made loses nothing else and says so in the log.
    void untitledTextThatCantBeKeptIsLogged()
    {
        Editor e(QStringLiteral("/dev/null/Recovery"));
        e.model.newDocument();
        typeAtEnd(e.model.current(), QStringLiteral("draft"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be kept")));
        e.model.keepUnsaved();
        QCOMPARE(int(e.model.documents().size()), 1);
    }

    // Untitled text can't be saved on the way out: leaving stops and asks, Discard removes it, and
    // the next try goes through.
    void leavingAsksForUntitledText()
    {
        Editor e;
        e.model.newDocument();
        QVERIFY(e.model.askBeforeLeaving());
        e.model.newDocument();
        TextDocument *draft = e.model.current();
        typeAtEnd(draft, QStringLiteral("draft"));
        e.model.setCurrentID(e.model.documents().first()->id());
        QVERIFY(!e.model.askBeforeLeaving());
        QCOMPARE(e.model.current(), draft);
        QCOMPARE(e.parts.confirm.title(), QStringLiteral("Discard “Untitled”?"));
        e.parts.confirm.answer(true);
        QVERIFY(e.model.askBeforeLeaving());
    }
};

ORVO_TEST_MAIN(TextEditModelTest)
#include "tst_texteditmodel.moc"
