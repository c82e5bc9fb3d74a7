#include "Apps/TextEdit/Canvas/TextEditCanvas.h"
#include "Model/TextEdit/RichTextDocument.h"

#include "FontCatalogFake.h"
#include "TestMain.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

// Where the document keeps its characters, to tell whether an edit copied them all.
#include <QtGui/private/qtextdocument_p.h>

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
    // whatever the selection and the typing before it.
    void aLoadedTextCopiesExactly_data()
    {
        QTest::addColumn<int>("typedAt");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // "one\n\ntwo\nthree\n": the empty paragraph at 4, "two" 5–8, "three" 9–14.
        QTest::newRow("the whole text") << -1 << 0 << 15;
        QTest::newRow("from a paragraph's end into the next") << -1 << 3 << 7;
        QTest::newRow("ending on empty paragraphs") << -1 << 1 << 5;
        QTest::newRow("typed into the middle") << 6 << 0 << 20;
    }

    void aLoadedTextCopiesExactly()
    {
        QFETCH(int, typedAt);
        QFETCH(int, start);
        QFETCH(int, end);
        QTextDocument source;
        source.setPlainText(QStringLiteral("one\n\ntwo\nthree\n"));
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
};

ORVO_TEST_MAIN(TextCopyTest)
#include "tst_textcopy.moc"
