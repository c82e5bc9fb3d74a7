#include "App/SystemServices.h"
#include "Apps/Settings/Shell/SettingsPages.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"
#include "Model/SystemState/SystemState.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQuickItem>
#include <QSet>

#include <functional>

using namespace SceneQuery;

namespace {

// Control Center as the desktop places it, the menu bar's fixed-width dropdowns, and Settings at
// its window's first size.
const char *const kScene = R"(
import QtQuick
import OrvoOS

Window {
    width: 1200; height: 800
    visible: true

    Item {
        id: back
        anchors.fill: parent
    }
    ControlCenterView {
        objectName: "controlCenter"
        backdrop: back
        anchors.right: parent.right
        y: 38.5
    }
    MenuBarModel {
        id: menus
        system: SystemState
        commandMenus: CommandMenus
        Component.onCompleted: setWifi(true, -50)
    }
    WifiMenuPanel {
        objectName: "wifiMenu"
        backdrop: back
        y: 400
        Component.onCompleted: menu = menus.menuModel("wifi")
    }
    BatteryMenuPanel {
        objectName: "batteryMenu"
        backdrop: back
        x: 300; y: 400
        menus: menus
        Component.onCompleted: menu = menus.menuModel("battery")
    }
    SettingsApp {
        objectName: "settings"
        width: 700; height: 472
        WindowEnvironment.windowKey: "app:settings"
    }
}
)";

// The texts of the language's table and of the English one: what the system itself says.
QSet<QString> ownTexts(const Localization &localization)
{
    QSet<QString> texts;
    for (const QString &folder : {localization.bundle(), localization.resourcePath() + QStringLiteral("/en.lproj")}) {
        const QHash<QString, QString> table = StringsTable::load(folder + QStringLiteral("/Localizable.strings"));
        for (const QString &text : table)
            texts.insert(text);
    }
    return texts;
}

// Each visible text under the item that one of the system's own texts fills and that shows cut short.
void collectCut(QQuickItem *item, const QSet<QString> &own, const QString &where, QStringList &cut)
{
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && item->property("truncated").toBool()) {
        const QString text = item->property("text").toString();
        if (own.contains(text))
            cut.append(where + QStringLiteral(": “") + text + QStringLiteral("”"));
    }
    for (QQuickItem *child : item->childItems())
        collectCut(child, own, where, cut);
}

// Each visible text of the system's own under the panel that runs past the panel's edge: the
// dropdowns keep their width, so a long text spills instead of being cut.
void collectSpilled(QQuickItem *panel, const QSet<QString> &own, const QString &where, QStringList &cut)
{
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        if (item->inherits("QQuickText")) {
            const QString text = item->property("text").toString();
            const qreal right = item->mapToItem(panel, QPointF(item->property("contentWidth").toReal(), 0)).x();
            if (own.contains(text) && right > panel->width())
                cut.append(where + QStringLiteral(": “") + text + QStringLiteral("”"));
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(panel);
}

} // namespace

// No text of the system's own shows cut short on Control Center, in the Wi-Fi and battery
// dropdowns, in the Settings sidebar or on any Settings page, in any of the thirteen languages.
class TextFitSceneTest : public QObject
{
    Q_OBJECT

    // Before the root, which uses it until it goes; the Legal page asks the browser's engine.
    ChromiumRuntime noEngine{ChromiumRuntime::Options{}};
    TestServices services;

private Q_SLOTS:
    void initTestCase() { services.root().startBrowser(noEngine); }

    void ownTextsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &code : Localization::supportedCodes())
            QTest::newRow(qPrintable(code)) << code;
    }

    void ownTextsFitTheirBoxes()
    {
        QFETCH(QString, code);
        Localization &localization = services.root().localization();
        localization.apply({code});
        QCOMPARE(localization.code(), code);
        const QSet<QString> own = ownTexts(localization);
        SystemState &system = services.root().system();
        system.pages().setSettingsPage(SettingsPage::general);
        // Made after the language is in place, so every text is the language's.
        QmlScene scene(kScene, services.root());
        QVERIFY(scene.ready());
        QStringList cut;
        polish(scene.window->contentItem());
        collectCut(scene.named("controlCenter"), own, QStringLiteral("Control Center"), cut);
        for (const char *menu : {"wifiMenu", "batteryMenu"}) {
            collectCut(scene.named(menu), own, QString::fromLatin1(menu), cut);
            collectSpilled(scene.named(menu), own, QString::fromLatin1(menu), cut);
        }
        for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw) {
            const auto page = SettingsPage(raw);
            system.pages().setSettingsPage(page);
            QQuickItem *settings = scene.named("settings");
            const QUrl pane = SettingsPages::pane(Pages::rawValue(page));
            // The page's pane stands built once its loader holds it.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (QQuickItem *loader : visibleNamed(settings, QStringLiteral("settingsPane"))) {
                        if (loader->property("source").toUrl() == pane && loader->property("item").value<QQuickItem *>())
                            return true;
                    }
                    return false;
                }(),
                30000);
            polish(settings);
            collectCut(settings, own, Pages::rawValue(page), cut);
        }
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(code + QStringLiteral(":\n  ") + cut.join(QStringLiteral("\n  "))));
    }
};

ORVO_TEST_MAIN(TextFitSceneTest)
#include "tst_textfit_scene.moc"
