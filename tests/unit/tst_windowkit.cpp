/*
 * Tests the parts a window's frame shares with the views inside it: how a title-bar row splits
 * around the switcher, what WindowChrome collects from the views, how WindowEnvironment values
 * reach nested items, and the pane colours. The layout and colours are compared as plain values.
 * The environment tests build small QML trees from inline text, then change a provider or a parent
 * and read the same items again, so updates are checked without rebuilding. Several tests destroy
 * an object that has registered itself and expect its contribution to vanish with it.
 */
#include "Kit/Surfaces/PaneStyle.h"
#include "Kit/WindowChrome/TitleBarRowLayout.h"
#include "Kit/WindowChrome/WindowChrome.h"
#include "Kit/WindowChrome/WindowEnvironment.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>

class WindowKitTest : public QObject
{
    Q_OBJECT

private:
    // Builds a QML tree from text and hands its root to the caller, or logs the errors and returns
    // null, so callers verify the result before using it. The URL names the source in error
    // messages and serves as the base for relative addresses. The engine has to outlive the
    // returned object, which is why callers declare their services first.
    std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl("qrc:/test.qml"));
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errors();
        return object;
    }

private Q_SLOTS:
    // Positions are measured in the window, while the three resulting widths are measured along
    // the row. A row is split only if there is a switcher and the row already has a width.
    void titleBarRowSplitsAroundTheSwitcher_data()
    {
        QTest::addColumn<qreal>("switchWidth");
        QTest::addColumn<qreal>("switchCentre");
        QTest::addColumn<qreal>("rowX");
        QTest::addColumn<qreal>("rowWidth");
        QTest::addColumn<bool>("split");
        QTest::addColumn<qreal>("leading");
        QTest::addColumn<qreal>("spacer");
        QTest::addColumn<qreal>("trailing");

        QTest::newRow("no switcher") << 0.0 << 400.0 << 0.0 << 800.0 << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("row not measured yet") << 100.0 << 400.0 << 0.0 << 0.0 << false << 0.0 << 0.0 << 0.0;
        // A column starting at x 200: the switcher (100 wide, centred at 500) leaves 12 either side.
        QTest::newRow("column right of the row start") << 100.0 << 500.0 << 200.0 << 600.0 << true
                                                       << 238.0 << 124.0 << 238.0;
        // The gap would run from 938 to 1062, but the row ends at 400. The leading part is cut to
        // the whole row and nothing remains for the other two.
        QTest::newRow("gap beyond the row's end") << 100.0 << 1000.0 << 0.0 << 400.0 << true
                                                  << 400.0 << 0.0 << 0.0;
        // The gap from -12 to 112 covers the entire row, so both sides are held at zero and the
        // spacer is cut to the row's 100.
        QTest::newRow("row narrower than the gap") << 100.0 << 50.0 << 0.0 << 100.0 << true
                                                   << 0.0 << 100.0 << 0.0;
    }

    // In a split row the three widths add up to the row's width. For the column starting at 200,
    // the gap runs from 438 to 562, giving 238 + 124 + 238 = 600.
    void titleBarRowSplitsAroundTheSwitcher()
    {
        QFETCH(qreal, switchWidth);
        QFETCH(qreal, switchCentre);
        QFETCH(qreal, rowX);
        QFETCH(qreal, rowWidth);
        TitleBarSpace space;
        space.windowWidth = 1000;
        space.switchWidth = switchWidth;
        space.switchCentre = switchCentre;
        const auto w = TitleBarRowLayout::compute(space, rowX, rowWidth);
        QTEST(w.split, "split");
        QTEST(w.leading, "leading");
        QTEST(w.spacer, "spacer");
        QTEST(w.trailing, "trailing");
    }

    // Four calls give two signals. The centre starts out empty, so clearing it first changes
    // nothing, and the repeated 120 is ignored. Only setting 120 and clearing it again count.
    void chromeSwitchCentreNotifiesOnlyOnChange()
    {
        WindowChrome chrome;
        QSignalSpy spy(&chrome, &WindowChrome::switchCentreChanged);
        chrome.setSwitchCentre(std::nullopt);
        chrome.setSwitchCentre(120.0);
        chrome.setSwitchCentre(120.0);
        // An invalid QVariant is how the centre is cleared through the QVariant setter.
        chrome.setSwitchCentreValue(QVariant());
        QCOMPARE(spy.count(), 2);
        QVERIFY(!chrome.switchCentre());
    }

    // Each owner registers a view for the slot, and the latest owner with a view that is not null
    // wins. The components are never loaded, as only their addresses are compared.
    void chromeShowsTheLastLiveNonNullSlotView()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        WindowChrome chrome;
        QQmlComponent first(&engine), second(&engine);
        auto a = std::make_unique<QObject>();
        auto b = std::make_unique<QObject>();
        chrome.setSwitcher(a.get(), &first);
        // An owner that registers null takes part without hiding the view of an earlier one.
        chrome.setSwitcher(b.get(), nullptr);
        QCOMPARE(chrome.switcher(), &first);
        chrome.setSwitcher(b.get(), &second);
        QCOMPARE(chrome.switcher(), &second);
        QSignalSpy spy(&chrome, &WindowChrome::switcherChanged);
        // The owner is destroyed without taking its view back first. The chrome has to notice this
        // by itself, fall back to the earlier view and signal the change.
        b.reset();
        QCOMPARE(chrome.switcher(), &first);
        QVERIFY(spy.count() >= 1);
        a.reset();
        QCOMPARE(chrome.switcher(), nullptr);
        // The trailing slot is separate from the switcher and was never filled.
        QCOMPARE(chrome.trailing(), nullptr);
    }

    // Areas are kept by the object that reported them, so two views can each contribute one. The
    // header covers y 0 to 40 and the footer 340 to 374, which leaves the point at y 200 outside
    // both.
    void chromeCollectsPanelDragAreasPerReporter()
    {
        WindowChrome chrome;
        auto header = std::make_unique<QObject>();
        QObject footer;
        chrome.setPanelDragArea(header.get(), QRectF(0, 0, 600, 40));
        chrome.setPanelDragArea(&footer, QRectF(0, 340, 600, 34));
        QVERIFY(chrome.panelDragAreaContains(QPointF(300, 20)));
        QVERIFY(!chrome.panelDragAreaContains(QPointF(300, 200)));
        // When a reporter is destroyed its area goes as well, while the footer's remains.
        header.reset();
        QVERIFY(!chrome.panelDragAreaContains(QPointF(300, 20)));
        QCOMPARE(chrome.panelDragAreas(), QList<QRectF>{QRectF(0, 340, 600, 34)});
    }

    // The reader sits two levels below the provider with a plain item between them, so the lookup
    // has to climb past items that set nothing. The other item has no provider above it and shows
    // the defaults.
    void environmentIsInheritedFromTheNearestAncestor()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto root = create(engine, R"(
            import QtQuick
            import OrvoOS
            Item {
                property alias inner: inner
                property alias outside: outside
                property bool active: true
                Item {
                    WindowEnvironment.windowKey: "app:files"
                    WindowEnvironment.windowActive: parent.active
                    Item {
                        Item {
                            id: inner
                            property string key: WindowEnvironment.windowKey
                            property bool active: WindowEnvironment.windowActive
                            property real width0: WindowEnvironment.titleBarSpace.windowWidth
                        }
                    }
                }
                Item {
                    id: outside
                    property string key: WindowEnvironment.windowKey
                    property bool active: WindowEnvironment.windowActive
                    property bool hasChrome: WindowEnvironment.windowChrome !== null
                }
            })");
        QVERIFY(root);
        auto *inner = root->property("inner").value<QObject *>();
        auto *outside = root->property("outside").value<QObject *>();
        QCOMPARE(inner->property("key").toString(), "app:files");
        QCOMPARE(inner->property("active").toBool(), true);
        // The provider sets no title-bar space, so the reader gets the default width of zero.
        QCOMPARE(inner->property("width0").toReal(), 0.0);
        QCOMPARE(outside->property("key").toString(), "app:settings");
        QCOMPARE(outside->property("active").toBool(), true);
        QCOMPARE(outside->property("hasChrome").toBool(), false);

        // A change at the window reaches the same, unrebuilt views.
        root->setProperty("active", false);
        // Nothing is rebuilt here: the binding in the existing item must update itself, while the
        // item outside the provider keeps its own value.
        QCOMPARE(inner->property("active").toBool(), false);
        QCOMPARE(outside->property("active").toBool(), true);
    }

    // Values follow the visual parent. setParentItem leaves the QObject parent as it was, so a
    // lookup through QObject parents would miss the move.
    void environmentFollowsReparentingAndLateProviders()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto root = create(engine, R"(
            import QtQuick
            import OrvoOS
            Item {
                property alias window: window
                property alias view: view
                property alias holder: holder
                Item {
                    id: window
                    WindowEnvironment.windowKey: "app:music"
                }
                Item {
                    id: holder
                    Item {
                        id: view
                        property string key: WindowEnvironment.windowKey
                    }
                }
            })");
        QVERIFY(root);
        auto *window = qobject_cast<QQuickItem *>(root->property("window").value<QObject *>());
        auto *holder = qobject_cast<QQuickItem *>(root->property("holder").value<QObject *>());
        auto *view = qobject_cast<QQuickItem *>(root->property("view").value<QObject *>());
        QCOMPARE(view->property("key").toString(), "app:settings");
        view->setParentItem(window);
        QCOMPARE(view->property("key").toString(), "app:music");

        // A provider that appears above an existing reader takes it over.
        view->setParentItem(holder);
        QCOMPARE(view->property("key").toString(), "app:settings");
        // Passing true creates the attached object if the holder has none yet. This makes the
        // holder a provider only after the view below it has already resolved its key.
        auto *env = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(holder, true));
        env->setWindowKey("app:textEdit");
        QCOMPARE(view->property("key").toString(), "app:textEdit");
    }

    // The scroll state is passed as a raw pointer and stays owned by the test. The environment
    // must therefore let go of it when it is destroyed.
    void pageValuesAreInheritedAndDropAScrollStateThatGoes()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto root = create(engine, R"(
            import QtQuick
            import OrvoOS
            Item {
                property alias provider: provider
                property alias reader: reader
                Item {
                    id: provider
                    Item {
                        id: reader
                        property PageScroll scroll: WindowEnvironment.pageScroll
                        property bool under: WindowEnvironment.underSubpageBar
                    }
                }
            })");
        QVERIFY(root);
        auto *provider = root->property("provider").value<QObject *>();
        auto *reader = root->property("reader").value<QObject *>();
        QCOMPARE(reader->property("scroll").value<PageScroll *>(), nullptr);
        QCOMPARE(reader->property("under").toBool(), false);

        auto *env = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(provider, true));
        auto scroll = std::make_unique<PageScroll>();
        env->setPageScroll(scroll.get());
        env->setUnderSubpageBar(true);
        QCOMPARE(reader->property("scroll").value<PageScroll *>(), scroll.get());
        QCOMPARE(reader->property("under").toBool(), true);

        // After the reset both the provider and the reader below it must answer null. Checking
        // only the provider would miss an old pointer kept by the reader.
        scroll.reset();
        QCOMPARE(env->pageScroll(), nullptr);
        QCOMPARE(WindowEnvironment::of(reader)->pageScroll(), nullptr);
    }

    // resolve takes the appearance as a boolean, and true selects the darker fill: the sheet is
    // 0.16 grey with it and 0.985 without. Glass and sheet fills are fully opaque either way,
    // while the window pane lets some of the background through.
    void paneFillsFollowTheAppearance()
    {
        QCOMPARE(PaneStyle::windowPane().resolve(false), QColor::fromRgbF(1, 1, 1, 0.78f));
        // QColor keeps 16 bits per channel, and 0.8 × 65535 is exactly 52428, so the alpha
        // survives the round trip.
        QCOMPARE(PaneStyle::windowPane().resolve(true).alphaF(), 0.8f);
        QCOMPARE(PaneStyle::glassFill().resolve(true).alphaF(), 1.0f);
        QCOMPARE(PaneStyle::glassFill().resolve(false).alphaF(), 1.0f);
        QCOMPARE(PaneStyle::sheetPane().resolve(true), QColor::fromRgbF(0.16f, 0.16f, 0.16f, 1));
        QCOMPARE(PaneStyle::sheetPane().resolve(false), QColor::fromRgbF(0.985f, 0.985f, 0.985f, 1));
    }
};

// As the class is defined in this .cpp file, its moc output is included after it, where the full
// definition is known.
ORVO_TEST_MAIN(WindowKitTest)
#include "tst_windowkit.moc"
