/*
 * Drives a search field and a setting row that share one live window. Input goes in as mouse
 * clicks and keys, or as window properties bound to the row, and results are read from the
 * window's properties and from item geometry. Each test, and each data row of the layout test,
 * builds the scene anew, so no query or Escape count carries over.
 */
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>

#include <memory>

namespace {

// A search field bound to `query` and a setting row; Escape that no one takes reaches the window.
const char *const kRows = R"(
import QtQuick
import OrvoOS

Window {
    width: 420; height: 300; visible: true
    property string query: ""
    property int escapesLeft: 0
    property string rowTitle: "Wi-Fi"
    property string rowDetail: "Connected"
    property string rowSymbol: "wifi"
    property alias row: row
    property alias search: search

    Item {
        anchors.fill: parent
        Keys.onEscapePressed: event => { escapesLeft++; event.accepted = false }

        SearchField {
            id: search
            x: 20; y: 20; width: 180
            prompt: "Search"
            text: query
            onEdited: value => query = value
        }
        SettingRow {
            id: row
            y: 80; width: 420
            title: rowTitle
            detail: rowDetail
            symbol: rowSymbol
            Rectangle { objectName: "control"; width: 60; height: 20 }
        }
    }
}
)";

using SceneQuery::firstNamed;

} // namespace

class RowsSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;

    // Reaches an item through one of the window's alias properties, such as "row" or "search".
    QQuickItem *item(const char *property) const { return scene->item(property); }
    QString query() const { return scene->window->property("query").toString(); }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kRows);
        QVERIFY(scene->active());
    }

    void cleanup() { scene.reset(); }

    void searchFieldClearsByButtonAndEscape()
    {
        QQuickItem *search = item("search");
        // The button exists while the field is empty and is only hidden, so this one pointer
        // serves for the whole test.
        QQuickItem *clear = firstNamed(search, "searchClear");
        QCOMPARE(search->height(), 24.0);
        QVERIFY(!clear->isVisible());

        // The field stands at 20, 20, so this is scene point 80, 32, halfway down its 24 points;
        // the click gives it the focus that the typing needs.
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, search->mapToScene(QPointF(60, 12)).toPoint());
        scene->type("ab");
        QCOMPARE(query(), QStringLiteral("ab"));
        QVERIFY(clear->isVisible());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, clear->mapToScene(QPointF(5, 5)).toPoint());
        QCOMPARE(query(), QString());
        QVERIFY(!clear->isVisible());

        // No click comes first: the field has to keep the focus after its clear button was
        // pressed.
        scene->type("c");
        QCOMPARE(query(), QStringLiteral("c"));
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QCOMPARE(query(), QString());
        // The field took this Escape to clear itself, so the parent item's key handler did not
        // count it.
        QCOMPARE(scene->window->property("escapesLeft").toInt(), 0);
        // Escape in an empty field is left to the window.
        QTest::keyClick(scene->window.get(), Qt::Key_Escape);
        QCOMPARE(scene->window->property("escapesLeft").toInt(), 1);
    }

    void settingRowLaysOutTileTextsAndControl_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("textX");
        QTest::addColumn<bool>("wraps");
        // A tile moves the texts 34 points to the right, from 12 to 46.
        QTest::newRow("tile and detail") << "wifi" << "Connected" << "Wi-Fi" << 46.0 << false;
        QTest::newRow("no tile, no detail") << "" << "" << "Wi-Fi" << 12.0 << false;
        // Five repeats of 25 characters make a title of 125, too long for one line beside the
        // control.
        QTest::newRow("long title wraps") << "wifi" << ""
                                          << QString(QStringLiteral("Ask to join new networks ")).repeated(5) << 46.0
                                          << true;
    }

    void settingRowLaysOutTileTextsAndControl()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, detail);
        QFETCH(QString, title);
        QFETCH(qreal, textX);
        QFETCH(bool, wraps);
        scene->window->setProperty("rowSymbol", symbol);
        scene->window->setProperty("rowDetail", detail);
        scene->window->setProperty("rowTitle", title);
        QQuickItem *row = item("row");
        // The geometry is read straight away with no wait for a frame, so the new values must be
        // laid out first.
        SceneQuery::polish(row);
        QQuickItem *texts = firstNamed(row, "settingTexts");
        QQuickItem *titleText = firstNamed(row, "settingTitle");
        QQuickItem *control = firstNamed(row, "control");

        QCOMPARE(firstNamed(row, "settingTile")->isVisible(), !symbol.isEmpty());
        QCOMPARE(texts->x(), textX);
        // The control is 60 wide, so this maps its right edge, which must lie at 408, 12 in from
        // the row's end.
        QCOMPARE(control->mapToItem(row, QPointF(60, 0)).x(), 420 - 12.0);
        // With the control's left edge at 348, the texts may reach 338 at most.
        QVERIFY(control->mapToItem(row, QPointF()).x() - (texts->x() + texts->width()) >= 10);
        QCOMPARE(titleText->property("lineCount").toInt() > 1, wraps);
        // The tallest part sets the height; the rest is centred on it.
        QCOMPARE(row->height(), 17 + std::max({texts->height(), 24.0 * !symbol.isEmpty(), 20.0}));
        // Centring rounds to whole points.
        if (detail.isEmpty())
            QVERIFY(qAbs(titleText->mapToItem(row, QPointF(0, titleText->height() / 2)).y() - row->height() / 2) <= 0.5);
    }
};

ORVO_TEST_MAIN(RowsSceneTest)
#include "tst_rows_scene.moc"
