#include "Model/Edit/EditCommands.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FilesModel.h"
#include "Model/Menus/CommandMenuRegistry.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppLifecycle.h"
#include "Platform/AppPaths.h"

#include "RunningSystem.h"
#include "TestMain.h"
#include "Waits.h"

#include <QClipboard>
#include <QMimeData>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QInputMethodEvent>
#include <QQuickItemGrabResult>
#include <QWheelEvent>

// The Text Editor in the running system, driven with real keys and the mouse.
class TextEditSceneTest : public QObject
{
    Q_OBJECT

    RunningSystem s;

    TextEditModel &model() { return s.services.root().textEdit(); }
    QTextDocument &text() { return *model().current()->text(); }
    QQuickItem *area() { return s.named(QStringLiteral("textEditArea")); }

    QTextCharFormat formatAt(int position)
    {
        QTextCursor cursor(&text());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(RunningSystem::settled(item));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(s.window, Qt::Key(key), modifiers);
    }

    // The item as the scene renders it, at its own size; null when no frame came.
    static QImage rendered(QQuickItem *item)
    {
        const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
        if (!grab)
            return {};
        bool ready = false;
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, grab.data(), [&ready] { ready = true; });
        if (!QTest::qWaitFor([&ready] { return ready; }, OrvoTest::kWaitMs))
            return {};
        return grab->image().scaled(item->size().toSize());
    }

    // A fresh untitled document shown with the keys in its text.
    void freshDocument()
    {
        model().newDocument();
        QTRY_VERIFY(area() && area()->hasActiveFocus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(s.start());
        s.system().windows().open(AppID::textEdit);
        QTRY_VERIFY(area());
        QTRY_VERIFY(area()->hasActiveFocus());
        // Opening the window with no documents made the first one.
        QCOMPARE(model().documents().size(), 1);
        QVERIFY(model().current()->isRich());
    }

    void boldContinuesWhileTyping()
    {
        freshDocument();
        s.type(QStringLiteral("plain "));
        key(Qt::Key_B, Qt::ControlModifier);
        s.type(QStringLiteral("bold"));
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("plain bold"));
        QTRY_COMPARE(formatAt(9).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(6).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(2).fontWeight() != QFont::Bold);
        QVERIFY(model().format().bold);
    }

    void theSizeField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("field");
        QTest::newRow("a number with blanks") << " 14 " << 14.0 << "14";
        QTest::newRow("letters reset the field") << "ab" << 12.0 << "12";
        QTest::newRow("within 0.01 changes nothing") << "12.004" << 12.0 << "12.004";
    }
    void theSizeField()
    {
        QFETCH(QString, typed);
        freshDocument();
        s.type(QStringLiteral("words"));
        key(Qt::Key_A, Qt::ControlModifier);
        model().editor()->setSize(12);
        QQuickItem *sizeField = s.named(QStringLiteral("formatSizeField"));
        click(sizeField);
        key(Qt::Key_A, Qt::ControlModifier);
        s.type(typed);
        key(Qt::Key_Return);
        QFETCH(double, size);
        QTRY_COMPARE(model().format().size, size);
        QFETCH(QString, field);
        QQuickItem *input = SceneQuery::firstNamed(sizeField, "orvoTextFieldInput");
        QTRY_COMPARE(input->property("text").toString(), field);
    }

    // The text starts 8.5 in from the page's left edge (an inset of 3.5 and the line's padding of
    // 5): the insertion point of an empty line is there, and the ruler's zero.
    void theTextStartsAtTheRulersZero()
    {
        freshDocument();
        QQuickItem *ruler = s.named(QStringLiteral("textEditRuler"));
        QVERIFY(ruler);
        QTRY_COMPARE(area()->property("cursorRectangle").toRectF().x(), 8.5);
        QCOMPARE(ruler->property("inset").toDouble(), 8.5);
        QCOMPARE(ruler->mapToScene({0, 0}).x(), area()->mapToScene({0, 0}).x());

        // And the text's ink starts there, as the editor renders it.
        s.type(QStringLiteral("MMMM"));
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("MMMM"));
        QTRY_VERIFY(area()->property("cursorRectangle").toRectF().x() > 8.5);
        const QRectF line = area()->property("cursorRectangle").toRectF();
        const qreal zero = ruler->mapToItem(area(), {ruler->property("inset").toDouble(), 0}).x();
        const QImage shown = rendered(area());
        QVERIFY(!shown.isNull());
        const QRgb paper = shown.pixel(1, int(line.center().y()));
        int ink = -1;
        for (int x = 0; x < shown.width() && ink < 0; ++x) {
            for (int y = int(line.top()) + 1; y < int(line.bottom()); ++y) {
                if (std::abs(qGray(shown.pixel(x, y)) - qGray(paper)) > 80) {
                    ink = x;
                    break;
                }
            }
        }
        QVERIFY2(ink >= zero - 0.5 && ink < zero + 3, qPrintable(QStringLiteral("ink at %1").arg(ink)));
    }

    // Ctrl+= and Ctrl+- reach the editor while the Text Editor is in front, and not while another
    // app is.
    void sizeKeysNeedTheTextEditorInFront()
    {
        freshDocument();
        s.type(QStringLiteral("words"));
        key(Qt::Key_A, Qt::ControlModifier);
        model().editor()->setSize(12);
        key(Qt::Key_Equal, Qt::ControlModifier);
        QTRY_COMPARE(model().format().size, 13.0);
        key(Qt::Key_Minus, Qt::ControlModifier);
        QTRY_COMPARE(model().format().size, 12.0);

        const QList<MenuItem> format = s.services.root().commandMenus().items(AppID::textEdit, QStringLiteral("Format"));
        for (const MenuItem &item : format) {
            if (item.title == QStringLiteral("Bigger"))
                item.action();
        }
        QCOMPARE(model().format().size, 13.0);

        s.system().windows().open(AppID::files);
        QTRY_COMPARE(s.system().windows().focusedApp(), std::optional<AppID>(AppID::files));
        key(Qt::Key_Equal, Qt::ControlModifier);
        OrvoTest::expectNothingFor(100);
        QCOMPARE(model().format().size, 13.0);
        s.system().windows().open(AppID::textEdit);
        QTRY_COMPARE(s.system().windows().focusedApp(), std::optional<AppID>(AppID::textEdit));
    }

    // Save… asks with the file panel; Show in File then selects the file in Files.
    void saveThenShowInFile()
    {
        freshDocument();
        s.type(QStringLiteral("kept"));
        TextDocument *document = model().current();
        key(Qt::Key_S, Qt::ControlModifier);
        FolderPickerCenter &picker = s.services.root().folderPicker();
        QTRY_VERIFY(picker.request());
        const QUrl target = QUrl::fromLocalFile(AppPaths::documents().toLocalFile() + QStringLiteral("/scene.rtf"));
        QFile::remove(target.toLocalFile());
        picker.finish(QList<QUrl>{target});
        QTRY_COMPARE(document->url(), target);
        QTRY_VERIFY(!document->edited());
        QVERIFY(QFile::exists(target.toLocalFile()));

        click(s.named(QStringLiteral("textEditTitleButton")));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = SceneQuery::textsHolding(s.window->contentItem(), QStringLiteral("Show in File")).value(0)));
        click(row);
        QTRY_COMPARE(s.services.root().files().selection(), QSet<QUrl>{target});
        QTRY_COMPARE(s.system().windows().focusedApp(), std::optional<AppID>(AppID::files));
        s.system().windows().open(AppID::textEdit);
        QTRY_COMPARE(s.system().windows().focusedApp(), std::optional<AppID>(AppID::textEdit));
    }

    // A long text is laid out only where it is in view, so opening it and each frame cost what the
    // view shows; scrolled to its end, the lines there are drawn.
    void aLongTextDrawsWhatIsInView()
    {
        const QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/long.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int line = 0; line < 3000; ++line)
            file.write("MMMM WWWW MMMM WWWW MMMM WWWW\n");
        file.close();
        model().open(QUrl::fromLocalFile(path));
        TextDocument *document = model().current();
        QTRY_VERIFY(!document->loading());
        QTRY_VERIFY(area() && area()->hasActiveFocus());
        QTRY_VERIFY(area()->property("contentHeight").toDouble() > 10 * area()->height());
        QCOMPARE(text().findBlockByNumber(2000).layout()->lineCount(), 0);

        area()->setProperty("contentY", area()->property("contentHeight").toDouble() - area()->height());
        // The last screenful holds text: many pixels of the page stand far from the page's colour,
        // which the right of it shows, past the short lines.
        const QRect page = area()->mapRectToScene(area()->boundingRect()).toRect().adjusted(4, 4, -20, -4);
        // Both at once: the grab may still show the screenful before the scroll.
        QTRY_VERIFY(([&] {
                        if (text().lastBlock().layout()->lineCount() == 0)
                            return false;
                        const QImage shot = OrvoTest::drawnPicture(s.window).scaled(s.window->size());
                        const int paper = qGray(shot.pixel(page.right(), page.center().y()));
                        int ink = 0;
                        for (int y = page.top(); y < page.bottom(); y += 2) {
                            for (int x = page.left(); x < page.right(); x += 2)
                                ink += std::abs(qGray(shot.pixel(x, y)) - paper) > 80;
                        }
                        return ink > 200;
                    }()));
        model().close(document);
        QTRY_VERIFY(area() && area()->hasActiveFocus());
    }

    // The mouse places the insertion point, a double click takes a word, Shift extends, a drag
    // selects; the arrows end a selection at its edge.
    void theMouseAndArrowsSelect()
    {
        freshDocument();
        s.type(QStringLiteral("one two three"));
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("one two three"));
        // The clicks land where the text stands still: the window may still be opening.
        QVERIFY(RunningSystem::settled(area()));
        const auto pointAt = [&](int position) {
            area()->setProperty("cursorPosition", position);
            // The editor works its insertion point out as it is polished for the next frame, which
            // a loaded machine may not have drawn yet.
            area()->ensurePolished();
            const QRectF at = area()->property("cursorRectangle").toRectF();
            return area()->mapToScene(at.center()).toPoint();
        };
        const auto selection = [&] {
            return std::pair(area()->property("selectionStart").toInt(), area()->property("selectionEnd").toInt());
        };
        // Each point moves the insertion point from where the last left it.
        const QPoint inTwo = pointAt(5);
        const QPoint end = pointAt(13);
        // Not at the very start, which lies on the window's edge, where a press resizes it.
        const QPoint start = pointAt(1);
        QVERIFY(start.x() < inTwo.x() && inTwo.x() < end.x());
        QTest::mouseClick(s.window, Qt::LeftButton, {}, inTwo);
        QTRY_COMPARE(selection(), std::pair(5, 5));
        QTest::mouseClick(s.window, Qt::LeftButton, Qt::ShiftModifier, end);
        QTRY_COMPARE(selection(), std::pair(5, 13));
        QCOMPARE(model().editor()->selectionStart(), 5);
        QCOMPARE(model().editor()->selectionEnd(), 13);
        key(Qt::Key_Left);
        QTRY_COMPARE(selection(), std::pair(5, 5));
        QTest::mouseDClick(s.window, Qt::LeftButton, {}, inTwo);
        QTRY_COMPARE(selection(), std::pair(4, 7));
        QTest::mousePress(s.window, Qt::LeftButton, {}, start, 400);
        QTest::mouseMove(s.window, inTwo, 20);
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, inTwo, 20);
        QTRY_COMPARE(selection(), std::pair(1, 5));
        key(Qt::Key_Right);
        QTRY_COMPARE(selection(), std::pair(5, 5));
    }

    // Keys edit the text and undo takes each edit back; text being composed with an input method
    // is shown but enters the text only when committed.
    void keysUndoAndComposedText()
    {
        freshDocument();
        s.type(QStringLiteral("abc"));
        key(Qt::Key_Backspace);
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("ab"));
        key(Qt::Key_Home);
        key(Qt::Key_Delete);
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("b"));
        key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("ab"));
        key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("b"));

        key(Qt::Key_End);
        const qint64 revision = model().current()->revision();
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        QGuiApplication::sendEvent(area(), &composing);
        QCOMPARE(text().toPlainText(), QStringLiteral("b"));
        QCOMPARE(model().current()->revision(), revision);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("你"));
        QGuiApplication::sendEvent(area(), &committed);
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("b你"));
        QCOMPARE(area()->property("cursorPosition").toInt(), 2);
    }

    // A plain text copies as the characters it reads as: paragraphs and line breaks as line feeds,
    // no-break spaces as spaces, as the rich path gives them.
    void aPlainTextCopiesItsCharacters()
    {
        const QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/copied.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("one\u00a0two\nthree").toUtf8());
        file.close();
        model().open(QUrl::fromLocalFile(path));
        TextDocument *document = model().current();
        QTRY_VERIFY(!document->loading());
        QTRY_VERIFY(area() && area()->hasActiveFocus());
        QVERIFY(!document->isRich());
        key(Qt::Key_End, Qt::ControlModifier);
        key(Qt::Key_Return, Qt::ShiftModifier);
        s.type(QStringLiteral("four"));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one two\nthree\nfour"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
        model().close(document);
        QTRY_VERIFY(model().documents().size() >= 1);
    }

    // The wheel scrolls the text; a key typed then brings the insertion point back into view.
    void theWheelScrollsAndTypingComesBack()
    {
        freshDocument();
        for (int line = 0; line < 80; ++line) {
            s.type(QStringLiteral("line"));
            key(Qt::Key_Return);
        }
        key(Qt::Key_Home, Qt::ControlModifier);
        QTRY_COMPARE(area()->property("contentY").toDouble(), 0.0);
        const QPoint middle = area()->mapToScene(area()->boundingRect().center()).toPoint();
        for (int notch = 0; notch < 3; ++notch) {
            QWheelEvent wheel(middle, s.window->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, {},
                              Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(s.window, &wheel);
        }
        QTRY_VERIFY(area()->property("contentY").toDouble() > 100);
        s.type(QStringLiteral("x"));
        QTRY_COMPARE(area()->property("contentY").toDouble(), 0.0);
        QVERIFY(text().toPlainText().startsWith(QStringLiteral("xline")));
    }

    // A new editor is made each time a document comes on screen; its text and controller stay.
    void switchingTabsKeepsEachText()
    {
        freshDocument();
        TextDocument *first = model().current();
        s.type(QStringLiteral("first text"));
        RichTextController *controller = model().editor();
        freshDocument();
        s.type(QStringLiteral("second"));
        model().setCurrentID(first->id());
        QTRY_VERIFY(area() && area()->hasActiveFocus());
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("first text"));
        QCOMPARE(model().editor(), controller);
    }

    // Every paragraph keeps its own format, the first one too, each time a document comes on
    // screen: after another tab, after the window was closed, and when read from a file.
    void paragraphFormatsSurviveComingBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("first");
        QTest::newRow("another tab, then back") << "tab" << "Title";
        QTest::newRow("the window closed and opened again") << "window" << "Title";
        QTest::newRow("an empty first paragraph") << "tab" << "";
        QTest::newRow("read from a file") << "file" << "Title";
    }
    void paragraphFormatsSurviveComingBack()
    {
        QFETCH(QString, way);
        QFETCH(QString, first);
        TextDocument *document = nullptr;
        if (way == QStringLiteral("file")) {
            const QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/formats.rtf");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\\rtf1\\ansi\\qc\\li600\\sl360\\slmult1 Title\\par\\pard\\qr Body}");
            file.close();
            model().open(QUrl::fromLocalFile(path));
            document = model().current();
            QTRY_VERIFY(!document->loading());
            QTRY_VERIFY(area() && area()->hasActiveFocus());
        } else {
            freshDocument();
            document = model().current();
            s.type(first);
            key(Qt::Key_Return);
            s.type(QStringLiteral("Body"));
            QTRY_COMPARE(text().toPlainText(), first + QStringLiteral("\nBody"));
            RichTextController *editor = model().editor();
            editor->select(0, 0);
            editor->align(TextFormat::Alignment::center);
            editor->setIndent(RichTextController::Indent::left, 40);
            editor->setLineSpacing(1.5);
            const int body = int(first.size()) + 1;
            editor->select(body, body);
            editor->align(TextFormat::Alignment::right);
            if (way == QStringLiteral("tab")) {
                freshDocument();
                model().setCurrentID(document->id());
            } else {
                s.system().windows().close(WindowKey::app(AppID::textEdit));
                QTRY_VERIFY(!area());
                s.system().windows().open(AppID::textEdit);
            }
            QTRY_VERIFY(area() && area()->hasActiveFocus());
        }
        QCOMPARE(model().current(), document);
        QCOMPARE(text().toPlainText(), first + QStringLiteral("\nBody"));
        const QTextBlockFormat title = text().firstBlock().blockFormat();
        QCOMPARE(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(title.leftMargin() > 0);
        QCOMPARE(title.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QCOMPARE(title.lineHeight(), 150.0);
        QCOMPARE(text().lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // The bar and the ruler show the paragraph the cursor is in.
        model().editor()->select(0, 0);
        QCOMPARE(model().format().alignment, TextFormat::Alignment::center);
    }

    // An editor gone before its first turn of the event loop leaves nothing behind that runs
    // after it: the editor shown in its place takes the keys.
    void anEditorClosedAtOnceLeavesNothingBehind()
    {
        freshDocument();
        TextDocument *kept = model().current();
        model().newDocument();
        model().close(model().current());
        QCOMPARE(model().current(), kept);
        QTRY_VERIFY(area() && area()->hasActiveFocus());
    }

    void closingAnUnselectedTabKeepsTheShownOne()
    {
        freshDocument();
        freshDocument();
        TextDocument *shown = model().current();
        const int before = int(model().documents().size());
        QList<QQuickItem *> closes = RunningSystem::all(s.window->contentItem(), QStringLiteral("textEditTabClose"));
        QVERIFY(closes.size() >= 2);
        click(closes.first());
        QTRY_COMPARE(int(model().documents().size()), before - 1);
        QCOMPARE(model().current(), shown);
    }

    // The Edit menu's Copy and Paste reach the text the editor has the keys in.
    void editCommandsReachTheText()
    {
        freshDocument();
        s.type(QStringLiteral("copy me"));
        key(Qt::Key_A, Qt::ControlModifier);
        EditCommands &edit = s.services.root().edit();
        edit.copy();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy me"));
        key(Qt::Key_End, Qt::ControlModifier);
        edit.paste();
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("copy mecopy me"));
    }

    // Closing the host window asks what the Quit command asks: untitled text stops it with the
    // question, and the program goes on. Last: it leaves another document shown.
    void closingTheHostWindowAsksAboutUntitledText()
    {
        freshDocument();
        s.type(QStringLiteral("draft"));
        QTRY_COMPARE(text().toPlainText(), QStringLiteral("draft"));
        s.window->close();
        ConfirmCenter &confirm = s.services.root().confirm();
        QTRY_COMPARE(confirm.title(), QStringLiteral("Discard “Untitled”?"));
        QVERIFY(!s.services.root().lifecycle().isQuitting());
        QVERIFY(s.window->isVisible());
        confirm.answer(false);
    }
};

ORVO_TEST_MAIN(TextEditSceneTest)
#include "tst_textedit_scene.moc"
