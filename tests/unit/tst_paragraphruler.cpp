/*
 * Drags markers on a paragraph ruler with simulated mouse events and reads the result from the
 * text document. The fixture builds a two-paragraph document, places the controller's selection in
 * the second paragraph and shows the ruler in a window. Each data row gives a press point, a
 * release point and the indents and tab stops expected afterwards; the first paragraph must come
 * through unchanged.
 */
#include "Apps/TextEdit/ParagraphRuler.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"

#include "FontCatalogFake.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TextEditTesting.h"

#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

constexpr double kWidth = 400;
constexpr double kHeight = 22;
// Paragraph position 0 lies this far inside the ruler's edge, so the tab stop at 72 is found at x
// 76.
constexpr double kInset = 4;
// Presses in the upper half of the ruler take the first-line marker, in the lower half the others.
constexpr double kUpper = 4;
constexpr double kLower = 16;

using Tabs = QList<double>;

// The ruler over a two-paragraph document whose second paragraph, the one selected, has a left
// indent of 36 with the first line at the same place, a right indent of 20 and tab stops at 72
// and 144.
struct Ruler
{
    Ruler()
        : parts(clock)
        , model({disk, codec, FontCatalogFake::installed(), parts.confirm, parts.defaults, clock,
                 [](FolderPickerRequest) {}, QUrl(), [] {}, QString()})
    {
        model.newDocument();
        document = model.current();
        QTextCursor cursor(document->text());
        // The line break starts a new block and leaves the cursor in it, so the block format set
        // below applies to the second paragraph alone.
        cursor.insertText(QStringLiteral("one\ntwo"));
        QTextBlockFormat format;
        format.setLeftMargin(36);
        format.setRightMargin(20);
        format.setTabPositions({QTextOption::Tab(72, QTextOption::LeftTab), QTextOption::Tab(144, QTextOption::LeftTab)});
        cursor.setBlockFormat(format);
        controller = model.controller(document);
        // The second paragraph starts at position 4, after "one" and its break, so 5 lies inside
        // it.
        controller->select(5, 5);

        window.resize(int(kWidth), 100);
        ruler = new ParagraphRuler(window.contentItem());
        ruler->setSize(QSizeF(kWidth, kHeight));
        ruler->setInset(kInset);
        ruler->setController(controller);
        window.show();
    }

    QTextBlockFormat second() const { return document->text()->lastBlock().blockFormat(); }
    QTextBlockFormat first() const { return document->text()->firstBlock().blockFormat(); }

    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
        // A halfway move comes first, so the ruler sees the pointer travel and not a single jump
        // to the end.
        QTest::mouseMove(&window, QPointF((from.x() + to.x()) / 2, (from.y() + to.y()) / 2).toPoint());
        QTest::mouseMove(&window, to.toPoint());
        QTest::mouseRelease(&window, Qt::LeftButton, {}, to.toPoint());
    }

    ManualClock clock;
    SystemParts parts;
    HostFileSystemFake disk;
    PlainRichCodec codec;
    TextEditModel model;
    TextDocument *document = nullptr;
    RichTextController *controller = nullptr;
    // Declared after the model, so the window is destroyed while the model and its document still
    // exist.
    QQuickWindow window;
    ParagraphRuler *ruler = nullptr;
};

// Gives the stops in the order the format holds them, without sorting, so that a wrong order fails
// the comparison.
Tabs tabsOf(const QTextBlockFormat &format)
{
    Tabs tabs;
    for (const QTextOption::Tab &tab : format.tabPositions())
        tabs.append(tab.position);
    return tabs;
}

} // namespace

class ParagraphRulerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each marker is found where the selected paragraph's indents and tab stops put it, and
    // dragging it changes that paragraph only.
    void draggingAMarkerChangesTheParagraph_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("firstLine");
        QTest::addColumn<double>("right");
        QTest::addColumn<Tabs>("tabs");
        // These are the ruler positions of the two indents: 4 + 36 = 40 on the left and 400 - 4 -
        // 20 = 376 on the right.
        const double left = kInset + 36;
        const double right = kWidth - kInset - 20;
        // 36 + 18 = 54. The first-line indent is relative to the left margin, so it stays 0 and
        // the first line moves along.
        QTest::newRow("the left indent, pressed low")
            << QPointF(left, kLower) << QPointF(left + 18, kLower) << 54.0 << 0.0 << 20.0 << Tabs{72, 144};
        // The first line goes to 18 while the margin stays at 36, which is stored as 18 - 36 =
        // -18.
        QTest::newRow("the first line, pressed high over the left indent")
            << QPointF(left, kUpper) << QPointF(left - 18, kUpper) << 36.0 << -18.0 << 20.0 << Tabs{72, 144};
        // Moving the marker left widens the margin: 376 - 30 = 346, and 400 - 4 - 346 = 50.
        QTest::newRow("the right indent")
            << QPointF(right, kLower) << QPointF(right - 30, kLower) << 36.0 << 0.0 << 50.0 << Tabs{72, 144};
        // Releasing at x 0 would mean a margin of -4, since the inset takes 4; it is held at 0.
        QTest::newRow("no indent goes below the edge")
            << QPointF(left, kLower) << QPointF(0, kLower) << 0.0 << 0.0 << 20.0 << Tabs{72, 144};
        QTest::newRow("a tab stop moved")
            << QPointF(kInset + 72, kLower) << QPointF(kInset + 100, kLower) << 36.0 << 0.0 << 20.0 << Tabs{100, 144};
        // The stop from 72 lands at 200, beyond the one at 144, so the list has to be put in order
        // again.
        QTest::newRow("a tab stop moved past another keeps them in order")
            << QPointF(kInset + 72, kLower) << QPointF(kInset + 200, kLower) << 36.0 << 0.0 << 20.0 << Tabs{144, 200};
        // The release is at y 62, 40 below the ruler's height of 22, and takes away just the
        // dragged stop.
        QTest::newRow("a tab stop dragged off the ruler goes")
            << QPointF(kInset + 144, kLower) << QPointF(kInset + 144, kHeight + 40) << 36.0 << 0.0 << 20.0 << Tabs{72};
        // 108 is halfway between the stops, 36 from either, which is too far to take hold of one.
        QTest::newRow("a press beside every marker changes nothing")
            << QPointF(kInset + 108, kLower) << QPointF(kInset + 130, kLower) << 36.0 << 0.0 << 20.0 << Tabs{72, 144};
        // The first paragraph's indent of 0 would put a marker at x 4, but the ruler shows the
        // second paragraph, which has none there.
        QTest::newRow("the first paragraph's places are not the selected one's")
            << QPointF(kInset, kLower) << QPointF(kInset + 60, kLower) << 36.0 << 0.0 << 20.0 << Tabs{72, 144};
    }
    void draggingAMarkerChangesTheParagraph()
    {
        Ruler r;
        // The window has to be on screen before the simulated presses are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&r.window, OrvoTest::kWaitMs));
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        r.drag(from, to);
        const QTextBlockFormat format = r.second();
        QTEST(format.leftMargin(), "left");
        QTEST(format.textIndent(), "firstLine");
        QTEST(format.rightMargin(), "right");
        QTEST(tabsOf(format), "tabs");
        // The first paragraph was given no format, so zeros and no stops mean the drag did not
        // touch it.
        QCOMPARE(r.first().leftMargin(), 0.0);
        QCOMPARE(r.first().textIndent(), 0.0);
        QVERIFY(r.first().tabPositions().isEmpty());
    }
};

ORVO_TEST_MAIN(ParagraphRulerTest)
#include "tst_paragraphruler.moc"
