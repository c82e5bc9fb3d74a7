/*
 * Drives FormatBarModel over a TextEditModel and judges each choice by what it leaves in the
 * document or in the menu. A test of the menus builds a Bar, asks for a menu, runs the action of
 * the row with a given title, then reads character formats, paragraphs or spacing back. Menus are
 * fetched anew for each step, so a tick is read from a menu built after the choice before it.
 */
#include "Apps/TextEdit/FormatBar/FormatBarModel.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"

#include "FontCatalogFake.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TextEditTesting.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// The bar over one rich document whose whole text is selected.
struct Bar
{
    explicit Bar(const QString &text)
        : parts(clock)
        , model({disk, codec, FontCatalogFake::installed(), parts.confirm, parts.defaults, clock,
                 [](FolderPickerRequest) {}, QUrl(), [] {}, QString()})
    {
        model.newDocument();
        document = model.current();
        // QTextDocument creates its layout on first request; asking here puts it in place before
        // the text is inserted.
        document->text()->documentLayout();
        QTextCursor(document->text()).insertText(text);
        // With the start at 0, the text's size is both the length and the end of the selection.
        model.controller(document)->select(0, int(text.size()));
        bar.setModel(&model);
    }

    static QStringList titles(const MenuItems &menu)
    {
        QStringList titles;
        for (const MenuItem &item : menu.items)
            titles << item.title + (item.checked ? QStringLiteral(" ✓") : QString());
        return titles;
    }
    // Takes the bare title, without the tick that titles() adds. QFAIL ends only this helper, so
    // after an unknown title the calling test runs on, already marked as failed.
    static void choose(const MenuItems &menu, const QString &title)
    {
        for (const MenuItem &item : menu.items) {
            if (item.title == title)
                return item.action();
        }
        QFAIL(qPrintable(title));
    }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(document->text());
        // A cursor's charFormat() describes the character before it, hence the step of one:
        // formatAt(1) on "word" puts the cursor at 2 and reads the o.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    QStringList paragraphs() const { return document->text()->toPlainText().split(QLatin1Char('\n')); }

    // Members are built in this order and destroyed in reverse: parts needs the clock, the model
    // is given the disk, codec and parts, and the bar goes before the model it was given.
    ManualClock clock;
    SystemParts parts;
    HostFileSystemFake disk;
    PlainRichCodec codec;
    TextEditModel model;
    TextDocument *document = nullptr;
    FormatBarModel bar;
};

} // namespace

class FormatBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The highlight shows through at 45 %, in the colour named; None takes it away.
    void highlightTintsTheSelection()
    {
        Bar b(QStringLiteral("word"));
        QCOMPARE(Bar::titles(b.bar.highlightMenu()),
                 (QStringList{QStringLiteral("None"), QStringLiteral("Grey"), QStringLiteral("Red"), QStringLiteral("Orange"),
                              QStringLiteral("Yellow"), QStringLiteral("Green"), QStringLiteral("Blue"),
                              QStringLiteral("Purple")}));
        Bar::choose(b.bar.highlightMenu(), QStringLiteral("Red"));
        const QColor shown = b.formatAt(1).background().color();
        QCOMPARE(shown.rgb(), QColor(255, 59, 48).rgb());
        // The margin allows for alpha held in eight bits: 0.45 of 255 is 114.75, and 115/255 is
        // about 0.451.
        QVERIFY(qAbs(shown.alphaF() - 0.45) < 0.01);
        Bar::choose(b.bar.highlightMenu(), QStringLiteral("None"));
        // A transparent brush would still count as a property, so None has to remove the
        // background altogether.
        QVERIFY(!b.formatAt(1).hasProperty(QTextFormat::BackgroundBrush));
    }

    // Each of the lists menu's rows makes the selected paragraphs its kind of list.
    void listsMenuMakesAndEndsLists()
    {
        Bar b(QStringLiteral("a\nb\nc"));
        QCOMPARE(Bar::titles(b.bar.listMenu()),
                 (QStringList{QStringLiteral("None"), QStringLiteral("• Bullets"), QStringLiteral("1. Numbers")}));
        Bar::choose(b.bar.listMenu(), QStringLiteral("1. Numbers"));
        QCOMPARE(b.paragraphs(), (QStringList{QStringLiteral("1.\ta"), QStringLiteral("2.\tb"), QStringLiteral("3.\tc")}));
        // The markers are ordinary text, so the document has grown from 5 characters to 14 and the
        // range first selected no longer spans it. characterCount() includes the closing paragraph
        // separator, hence the 1 taken off.
        b.model.editor()->select(0, int(b.document->text()->characterCount() - 1));
        Bar::choose(b.bar.listMenu(), QStringLiteral("• Bullets"));
        QCOMPARE(b.paragraphs(), (QStringList{QStringLiteral("•\ta"), QStringLiteral("•\tb"), QStringLiteral("•\tc")}));
        b.model.editor()->select(0, int(b.document->text()->characterCount() - 1));
        Bar::choose(b.bar.listMenu(), QStringLiteral("None"));
        QCOMPARE(b.paragraphs(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    // The label and the menu's tick follow the selection's spacing, 1.15 with two decimals.
    void lineSpacingShowsAndSetsTheMultiple()
    {
        Bar b(QStringLiteral("text"));
        QCOMPARE(Bar::titles(b.bar.spacingMenu()),
                 (QStringList{QStringLiteral("1.0 ✓"), QStringLiteral("1.15"), QStringLiteral("1.5"), QStringLiteral("2.0")}));
        QCOMPARE(FormatBarModel::spacingText(b.model.format().lineSpacing), QStringLiteral("1.0"));
        Bar::choose(b.bar.spacingMenu(), QStringLiteral("1.15"));
        QCOMPARE(FormatBarModel::spacingText(b.model.format().lineSpacing), QStringLiteral("1.15"));
        QCOMPARE(Bar::titles(b.bar.spacingMenu()),
                 (QStringList{QStringLiteral("1.0"), QStringLiteral("1.15 ✓"), QStringLiteral("1.5"), QStringLiteral("2.0")}));
        Bar::choose(b.bar.spacingMenu(), QStringLiteral("1.0"));
        QCOMPARE(FormatBarModel::spacingText(b.model.format().lineSpacing), QStringLiteral("1.0"));
    }

    void spacingLabels_data()
    {
        QTest::addColumn<double>("multiple");
        QTest::addColumn<QString>("label");
        QTest::newRow("1.15 keeps two decimals") << 1.15 << QStringLiteral("1.15");
        // One decimal would give 1.1, so 1.15 is recognised within a margin and not by exact
        // equality.
        QTest::newRow("near 1.15 too") << 1.149 << QStringLiteral("1.15");
        QTest::newRow("single") << 1.0 << QStringLiteral("1.0");
        QTest::newRow("others one decimal") << 1.3 << QStringLiteral("1.3");
        QTest::newRow("double") << 2.0 << QStringLiteral("2.0");
    }
    void spacingLabels()
    {
        QFETCH(double, multiple);
        QTEST(FormatBarModel::spacingText(multiple), "label");
    }
};

ORVO_TEST_MAIN(FormatBarTest)
#include "tst_formatbar.moc"
