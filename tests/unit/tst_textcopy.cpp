#include "Apps/TextEdit/Canvas/ClipboardPaste.h"
#include "Apps/TextEdit/Canvas/PasteInsertion.h"
#include "Apps/TextEdit/Canvas/SelectionCopy.h"
#include "Apps/TextEdit/Canvas/TextEditCanvas.h"
#include "Model/TextEdit/ParagraphLengths.h"
#include "Model/TextEdit/RichTextDocument.h"
#include "Model/TextEdit/TextDocumentFill.h"

#include "FontCatalogFake.h"
#include "TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QPointer>
#include <QTimer>

#include <utility>

// Where the document keeps its characters, to tell whether an edit copied them all.
#include <QtGui/private/qtextdocument_p.h>
// What a fragment holds its text in, to tell when it is freed.
#include <QtGui/private/qtextdocumentfragment_p.h>

using namespace RichText;

namespace {

// Paragraphs of every kind of format, with a line break and a no-break space in them.
Document fixture()
{
    RunFormat bold;
    bold.family = QStringLiteral("Noto Sans");
    bold.bold = true;
    bold.pointSize = 15;
    bold.color = Rgba{10, 20, 30, 255};
    RunFormat italic;
    italic.family = QStringLiteral("Inter");
    italic.italic = true;
    italic.underline = true;
    italic.highlight = Rgba{255, 255, 0, 255};
    RunFormat regular;
    regular.family = QStringLiteral("Noto Sans");

    Paragraph first;
    first.alignment = Alignment::Center;
    first.leftIndent = 36;
    first.runs = {Run{QStringLiteral("Bold "), bold}, Run{QStringLiteral("italic\u2028line"), italic},
                  Run{QStringLiteral("\tplain\u00a0end"), regular}};
    Paragraph empty;
    empty.alignment = Alignment::Right;
    Paragraph last;
    last.alignment = Alignment::Justified;
    last.lineSpacing = 2;
    last.runs = {Run{QStringLiteral("elsewhere "), regular}, Run{QStringLiteral("strong"), bold}};
    return Document{{first, empty, last}};
}

// The document a fragment keeps its text in: its only member points to what holds it.
QTextDocument *textOf(const QTextDocumentFragment &fragment)
{
    return (*reinterpret_cast<QTextDocumentFragmentPrivate *const *>(&fragment))->doc;
}

QFont textFont()
{
    return QFont(QStringLiteral("Noto Sans"), 12);
}

Document contentOf(const QTextDocument &text)
{
    return RichTextDocument::extract(text, FontCatalogFake::installed(), 1);
}

// What another program reading the HTML would show.
Document contentOfHtml(const QString &html)
{
    QTextDocument text;
    text.setDefaultFont(textFont());
    text.setHtml(html);
    return contentOf(text);
}

// Types "typed" at typedAt (none when negative), then selects from start to end.
QTextCursor typeThenSelect(QTextDocument &document, int typedAt, int start, int end)
{
    if (typedAt >= 0) {
        QTextCursor typing(&document);
        typing.setPosition(typedAt);
        typing.insertText(QStringLiteral("typed"));
    }
    QTextCursor selection(&document);
    selection.setPosition(start);
    selection.setPosition(end, QTextCursor::KeepAnchor);
    return selection;
}

// Lines enough that a copy of them is still being put together when the next key comes.
QString longText()
{
    QString text;
    for (int line = 0; line < 100000; ++line)
        text += QStringLiteral("line %1 of a long text\n").arg(line);
    return text;
}

const QChar *storeOf(const QTextDocument &document)
{
    return QTextDocumentPrivate::get(&document)->buffer().constData();
}

} // namespace

// A copy from the editor is the selection as it was when copied, whatever the text does right
// after, and it pastes back as the paragraphs and runs a copy of the selection itself would give.
class TextCopyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aCopyPastesBackAsTheSelectionWas_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Where "typed" goes in before the copy, so the text's characters lie out of order.
        QTest::addColumn<int>("typedAt");
        // Positions: "Bold " 0–5, "italic\u2028line" 5–16, "\tplain\u00a0end" 16–26, separator 26,
        // the empty paragraph 27, "elsewhere strong" 28–44.
        QTest::newRow("the whole text") << true << 0 << 44 << -1;
        QTest::newRow("inside one run") << true << 1 << 4 << -1;
        QTest::newRow("from inside a run into the last paragraph") << true << 8 << 35 << -1;
        QTest::newRow("up to an empty paragraph's start") << true << 2 << 27 << -1;
        QTest::newRow("plain, the whole text") << false << 0 << 44 << -1;
        QTest::newRow("plain, across a line break and paragraphs") << false << 9 << 32 << -1;
        QTest::newRow("plain, the whole text typed into") << false << 0 << 49 << 12;
        QTest::newRow("plain, from the typing on") << false << 14 << 40 << 12;
        QTest::newRow("the whole text typed into at its start") << true << 0 << 49 << 0;
        QTest::newRow("from inside a run typed into, across paragraphs") << true << 6 << 38 << 8;
    }

    void aCopyPastesBackAsTheSelectionWas()
    {
        QFETCH(bool, rich);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, typedAt);
        QTextDocument source;
        source.setDefaultFont(textFont());
        RichTextDocument::build(source, fixture(), 1);
        const QTextCursor selection = typeThenSelect(source, typedAt, start, end);
        const QTextDocumentFragment whole(selection);
        QTextDocument expected;
        expected.setDefaultFont(textFont());
        QTextCursor(&expected).insertFragment(QTextDocumentFragment::fromHtml(whole.toHtml()));

        TextEditCanvas from;
        from.setProperty("acceptRichText", rich);
        from.setDocument(&source);
        from.select(start, end);
        from.copy();
        // Written over at once: the copy keeps what was selected.
        QTextCursor over(&source);
        over.select(QTextCursor::Document);
        over.insertText(QStringLiteral("x"));

        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->hasHtml(), rich);
        QCOMPARE(copied->text(), whole.toPlainText());
        if (rich)
            QCOMPARE(contentOfHtml(copied->html()), contentOfHtml(whole.toHtml()));
        QTextDocument pasted;
        pasted.setDefaultFont(textFont());
        TextEditCanvas to;
        to.setDocument(&pasted);
        to.paste();
        // Read and made ready on a worker: the text comes in on a later turn.
        QTRY_VERIFY_WITH_TIMEOUT(!pasted.isEmpty(), 30000);
        if (rich)
            QCOMPARE(contentOf(pasted), contentOf(expected));
        else
            QCOMPARE(pasted.toPlainText(), whole.toPlainText());
        to.undo();
        QVERIFY(pasted.isEmpty());
    }

    // Edits right after a copy of a long text, while a worker still puts the copy together: the
    // copy is the selection as it was, and an edit that fits adds to the text's characters
    // instead of copying all of them first, which for a long text holds the screen.
    void anEditWhileACopyIsPutTogether_data()
    {
        // Where the cursor goes first; none keeps the copied selection.
        QTest::addColumn<int>("cursorAt");
        // The key pressed, or none for the text composed with an input method.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inPlace");
        // The copy is from 1000 to 2000000, the text 2.6 million characters long.
        QTest::newRow("typing after the copied stretch") << 2200000 << int(Qt::Key_A) << QStringLiteral("abc") << true;
        QTest::newRow("typing inside it") << 5000 << int(Qt::Key_A) << QStringLiteral("abc") << true;
        QTest::newRow("a new paragraph inside it") << 5000 << int(Qt::Key_Return) << QStringLiteral("\r") << true;
        QTest::newRow("the copied stretch typed over") << -1 << int(Qt::Key_X) << QStringLiteral("x") << true;
        QTest::newRow("the copied stretch deleted") << -1 << int(Qt::Key_Backspace) << QString() << true;
        QTest::newRow("text composed too long for the room the characters have")
            << 5000 << 0 << QString(3000000, QLatin1Char('z')) << false;
    }

    void anEditWhileACopyIsPutTogether()
    {
        QFETCH(int, cursorAt);
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(bool, inPlace);
        const QString text = longText();
        QTextDocument source;
        source.setPlainText(text);
        TextEditCanvas from;
        from.setProperty("acceptRichText", false);
        from.setDocument(&source);
        from.select(1000, 2000000);
        from.copy();
        const QChar *before = storeOf(source);
        if (cursorAt >= 0)
            from.setCursorPosition(cursorAt);
        if (key) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QCoreApplication::sendEvent(&from, &press);
        } else {
            QInputMethodEvent composed;
            composed.setCommitString(typed);
            QCoreApplication::sendEvent(&from, &composed);
        }
        if (inPlace)
            QCOMPARE(storeOf(source), before);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), text.mid(1000, 1999000));
    }

    // A text loaded whole keeps its paragraph ends apart from its lines: the copy is exact
    // whatever the selection and the typing before it, also when it is read in several parts.
    void aLoadedTextCopiesExactly_data()
    {
        QTest::addColumn<int>("repeats");
        QTest::addColumn<int>("typedAt");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // "one\n\ntwo\nthree\n": the empty paragraph at 4, "two" 5–8, "three" 9–14.
        QTest::newRow("the whole text") << 1 << -1 << 0 << 15;
        QTest::newRow("from a paragraph's end into the next") << 1 << -1 << 3 << 7;
        QTest::newRow("ending on empty paragraphs") << 1 << -1 << 1 << 5;
        QTest::newRow("typed into the middle") << 1 << 6 << 0 << 20;
        const int parts = int(SharedCharacters::kCharactersAtOnce);
        QTest::newRow("a long text typed into, across parts") << 3 * parts / 15 << parts + 9 << 1 << 3 * parts - 20;
    }

    void aLoadedTextCopiesExactly()
    {
        QFETCH(int, repeats);
        QFETCH(int, typedAt);
        QFETCH(int, start);
        QFETCH(int, end);
        QTextDocument source;
        source.setPlainText(QStringLiteral("one\n\ntwo\nthree\n").repeated(repeats));
        const QTextCursor selection = typeThenSelect(source, typedAt, start, end);
        const QString expected = QTextDocumentFragment(selection).toPlainText();
        TextEditCanvas from;
        from.setProperty("acceptRichText", false);
        from.setDocument(&source);
        from.select(start, end);
        from.copy();
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), expected);
    }

    // Another copy of the program's, not the editor's: its line ends come in as the editor's, its
    // HTML as formatted text, either in one step that one undo takes back.
    void anotherCopyPastesInOneStep_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Windows and old Mac line ends")
            << QStringLiteral("one\r\ntwo\rthree\n") << QString() << true << QStringLiteral("one\ntwo\nthree\n");
        QTest::newRow("HTML into rich text")
            << QStringLiteral("plain") << QStringLiteral("<p><b>bold</b> line</p><p>next</p>") << true
            << QStringLiteral("bold line\nnext");
        QTest::newRow("HTML into plain text takes the text")
            << QStringLiteral("plain\r\nwords") << QStringLiteral("<p>page</p>") << false
            << QStringLiteral("plain\nwords");
    }

    void anotherCopyPastesInOneStep()
    {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(bool, rich);
        QFETCH(QString, expected);
        auto *data = new QMimeData;
        data->setText(plain);
        if (!html.isEmpty())
            data->setHtml(html);
        QGuiApplication::clipboard()->setMimeData(data);
        QTextDocument pasted;
        pasted.setDefaultFont(textFont());
        QTextCursor(&pasted).insertText(QStringLiteral("before "));
        TextEditCanvas to;
        to.setProperty("acceptRichText", rich);
        to.setDocument(&pasted);
        to.select(7, 7);
        to.paste();
        QTRY_COMPARE_WITH_TIMEOUT(pasted.toPlainText(), QStringLiteral("before ") + expected, 30000);
        QTextCursor first(&pasted);
        first.setPosition(8);
        QCOMPARE(first.charFormat().fontWeight() == QFont::Bold, rich && !html.isEmpty());
        to.undo();
        QCOMPARE(pasted.toPlainText(), QStringLiteral("before "));
    }

    // The plain text of a rich copy is told as soon as it is put together: a reader of it (the
    // clipboard history, another program) does not wait for the HTML, which takes far longer, nor
    // puts the HTML together itself when the copy is still waiting for its worker, here behind
    // an earlier copy; nor does it wait for that worker to finish the earlier copy.
    void aCopysPlainTextIsReadBeforeItsHtml()
    {
        Document many;
        for (int n = 0; n < 20000; ++n)
            many.paragraphs += fixture().paragraphs;
        QTextDocument source;
        source.setDefaultFont(textFont());
        RichTextDocument::build(source, many, 1);
        TextEditCanvas from;
        from.setDocument(&source);
        from.selectAll();
        from.copy();
        const auto *earlier = qobject_cast<const CopiedSelection *>(QGuiApplication::clipboard()->mimeData());
        QVERIFY(earlier);
        const QFuture<QString> earlierEncoded = earlier->encoded();
        from.copy();
        const auto *copied = qobject_cast<const CopiedSelection *>(QGuiApplication::clipboard()->mimeData());
        QVERIFY(copied);
        const QString plain = copied->text();
        QVERIFY(!earlierEncoded.isFinished());
        QVERIFY(!copied->encoded().isFinished());
        QCOMPARE(plain, source.toPlainText());
        QVERIFY(!copied->html().isEmpty());
    }

    // A long paste goes in over several turns of the event loop, so that it never holds the
    // screen for all of it, and makes what one insertion would; it is one step for undo, and a
    // key pressed while it goes in lands after all of it.
    void aLongPasteGoesInOverSeveralTurns_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain text") << false;
        QTest::newRow("HTML") << true;
    }
    void aLongPasteGoesInOverSeveralTurns()
    {
        QFETCH(bool, rich);
        QString html;
        for (int n = 0; n < 3000; ++n)
            html += QStringLiteral("<p align=\"%1\"><b>bold %2</b> and <i>then some</i> words</p>")
                        .arg(n % 2 ? QStringLiteral("right") : QStringLiteral("left"))
                        .arg(n);
        auto *data = new QMimeData;
        if (rich)
            data->setHtml(html);
        else
            data->setText(longText());
        QGuiApplication::clipboard()->setMimeData(data);
        const QString line = QStringLiteral("before after");
        QTextDocument expected;
        expected.setDefaultFont(textFont());
        QTextCursor into(&expected);
        into.insertText(line);
        into.setPosition(7);
        if (rich)
            into.insertFragment(QTextDocumentFragment::fromHtml(html));
        else
            into.insertText(longText());
        into.insertText(QStringLiteral("a"));

        QTextDocument text;
        text.setDefaultFont(textFont());
        QTextCursor(&text).insertText(line);
        TextEditCanvas to;
        to.setProperty("acceptRichText", rich);
        to.setDocument(&text);
        to.select(7, 7);
        bool started = false;
        int inAfterFirstTurn = -1;
        connect(&text, &QTextDocument::contentsChange, &to, [&] {
            if (std::exchange(started, true))
                return;
            // Pressed on the next turn, while the rest is still to come.
            QTimer::singleShot(0, &to, [&] {
                inAfterFirstTurn = text.characterCount();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                QCoreApplication::sendEvent(&to, &press);
            });
        });
        to.paste();
        QTRY_COMPARE_WITH_TIMEOUT(text.characterCount(), expected.characterCount(), 30000);
        QVERIFY2(inAfterFirstTurn < expected.characterCount() - 1, "the first turn put in all of it");
        QCOMPARE(text.toPlainText(), expected.toPlainText());
        if (rich)
            QCOMPARE(contentOf(text), contentOf(expected));
        // The key is a step of its own, or joins the paste's; the paste is one.
        to.undo();
        if (text.toPlainText() != line)
            to.undo();
        QCOMPARE(text.toPlainText(), line);
    }

    // Each slice of a rich paste is let go of as it goes in, inside the turn's budget, rather
    // than all of them freed at the end in one turn.
    void aPastedSliceIsLetGoOfAsItGoesIn()
    {
        QTextDocument source;
        QTextCursor(&source).insertHtml(QStringLiteral("<p><b>one</b></p><p><i>two</i></p><p>three</p>"));
        ClipboardPaste::Content content;
        content.fragments = TextDocumentFill::fragments(source, 1);
        QCOMPARE(content.fragments.size(), 3);
        QList<QPointer<QTextDocument>> slices;
        for (const QTextDocumentFragment &fragment : std::as_const(content.fragments))
            slices.append(textOf(fragment));
        QTextDocument text;
        QTextCursor cursor(&text);
        PasteInsertion insertion(cursor, std::move(content), [] {});
        QVERIFY(!insertion.putIn(0));
        QVERIFY(!slices.first());
        QVERIFY(slices.last());
        while (!insertion.putIn(0)) {
        }
        QCOMPARE(text.toPlainText(), source.toPlainText());
    }

    // A paste that would leave a paragraph past the bound is refused whole, and said so; one that
    // fills it to the bound, or splits a long paragraph, goes in whole.
    void aPasteThatWouldMakeALineTooLongIsRefused_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("refused");
        const int bound = int(ParagraphLengths::kMaxCharacters);
        // Put into the middle of a paragraph of 20 characters, "before " being the first 7.
        QTest::newRow("filling the paragraph") << QString(bound - 20, u'x') << false << false;
        QTest::newRow("a character past it") << QString(bound - 19, u'x') << false << true;
        QTest::newRow("a line past it after a break")
            << QString(QStringLiteral("a\n") + QString(bound - 12, u'x')) << false << true;
        QTest::newRow("a long line between breaks")
            << QString(QStringLiteral("a\r\n") + QString(bound + 1, u'x') + QStringLiteral("\nb")) << false << true;
        QTest::newRow("HTML past it") << QString(QStringLiteral("<p>") + QString(bound, u'x') + QStringLiteral("</p>"))
                                      << true << true;
        QTest::newRow("HTML of short paragraphs")
            << QString(QStringLiteral("<p>") + QString(bound - 7, u'x') + QStringLiteral("</p><p>y</p>")) << true
            << false;
    }
    void aPasteThatWouldMakeALineTooLongIsRefused()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, rich);
        QFETCH(bool, refused);
        auto *data = new QMimeData;
        if (rich)
            data->setHtml(pasted);
        else
            data->setText(pasted);
        QGuiApplication::clipboard()->setMimeData(data);
        QTextDocument text;
        text.setDefaultFont(textFont());
        const QString line = QStringLiteral("before and the after");
        QTextCursor(&text).insertText(line);
        TextEditCanvas to;
        to.setProperty("acceptRichText", rich);
        to.setDocument(&text);
        to.select(7, 7);
        QSignalSpy told(&to, &TextEditCanvas::pasteRefused);
        const int before = text.characterCount();
        to.paste();
        if (refused) {
            QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 30000);
            QCOMPARE(text.toPlainText(), line);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(text.characterCount() > before, 30000);
        QCOMPARE(told.count(), 0);
        QCOMPARE(ParagraphLengths::of(text).longest, ParagraphLengths::kMaxCharacters);
    }
};

ORVO_TEST_MAIN(TextCopyTest)
#include "tst_textcopy.moc"
