/*
 * Checks that a snapshot copied piece by piece equals the document as it stands when the copy is
 * done, even if someone types in between. A long text is built, the snapshot is started and given
 * one turn of the event loop, and then text may be typed behind or inside the part already copied.
 * The result is compared with a conversion of the final text made in one go.
 */
#include "Model/TextEdit/RtfCodec.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextSnapshot.h"

#include "FontCatalogFake.h"
#include "TestMain.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>

// A document's text taken for a write over several turns of the event loop while it is edited.
class TextSnapshotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCopyIsTheTextWhenItIsDone_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<bool>("laidOut");
        QTest::addColumn<QString>("where");
        // A bare string literal is stored as a QString, which matches the column. An empty one
        // means that nothing is typed.
        QTest::newRow("plain, left alone") << false << true << "";
        QTest::newRow("plain, typed after the part copied") << false << true << "end";
        QTest::newRow("plain, typed in the part copied") << false << true << "start";
        QTest::newRow("rich, typed after the part copied") << true << true << "end";
        QTest::newRow("rich, typed in the part copied") << true << true << "start";
        // Without a layout a text does not tell where it changed.
        QTest::newRow("no layout, typed in the part copied") << false << false << "start";
    }
    void theCopyIsTheTextWhenItIsDone()
    {
        QFETCH(bool, rich);
        QFETCH(QString, where);
        auto *text = new QTextDocument;
        QTextCursor cursor(text);
        for (int n = 0; n < 30000; ++n) {
            QTextCharFormat run;
            // Bold on every third paragraph makes the character format change throughout, so the
            // rich copy has formats to get right as well as text.
            run.setFontWeight(n % 3 == 0 ? QFont::Bold : QFont::Normal);
            cursor.insertText(QStringLiteral("paragraph %1 of the long text").arg(n), run);
            cursor.insertBlock();
        }
        QFETCH(bool, laidOut);
        // QTextDocument creates its layout on the first request, so the call matters though its
        // result is dropped.
        if (laidOut)
            text->documentLayout();
        TextDocument document(QUrl::fromLocalFile(QStringLiteral("/tmp/long.txt")), rich, text);
        const RtfCodec codec(FontCatalogFake::installed());
        // Declared after the document and the codec, the pool is destroyed before them, and its
        // destructor waits for work still running.
        QThreadPool readers;
        // The guarded pointer turns null if the snapshot is deleted during event processing, which
        // the check after typing allows for.
        const QPointer<TextSnapshot> snapshot = new TextSnapshot(document, codec, readers);
        std::optional<TextSnapshotData> taken;
        snapshot->whenTaken([&taken](const TextSnapshotData &data) { taken = data; });
        QCoreApplication::processEvents();
        // The text must be long enough that one turn does not finish it; otherwise the typing
        // below would come after the copy and test nothing.
        QVERIFY(!taken);
        const auto type = [&](int at) {
            QTextCursor typing(text);
            typing.setPosition(at);
            typing.insertText(QStringLiteral("typed"));
        };
        if (where == QStringLiteral("end")) {
            // The character count includes the final paragraph separator, so the last valid cursor
            // position is one less.
            type(text->characterCount() - 1);
        } else if (where == QStringLiteral("start")) {
            type(0);
            // Started again, the copy is taken whole at once, so more typing cannot put it off.
            QCoreApplication::processEvents();
            QVERIFY(!snapshot || snapshot->copied());
        }
        QTRY_VERIFY(taken);
        QCOMPARE(taken->isRich, rich);
        // The revision is read after the typing, so a copy of the text from before the edit would
        // not match.
        QCOMPARE(taken->revision, document.revision());
        if (rich)
            QVERIFY(taken->rich == codec.toRichText(*text));
        else
            QCOMPARE(taken->plain, text->toPlainText());
    }
};

ORVO_TEST_MAIN(TextSnapshotTest)
#include "tst_textsnapshot.moc"
