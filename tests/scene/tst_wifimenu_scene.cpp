#include "Model/Wifi/WifiManager.h"
#include "Views/MenuBar/MenuBarModel.h"

#include "RunningSystem.h"
#include "TestMain.h"

namespace {

// Joined to Harbour Lights, with a secured, an open and a faint network in range besides.
void neighbourhood(WifiBackendFake &wifi)
{
    WifiInterfaceReading reading;
    reading.name = QStringLiteral("wlan0");
    reading.powered = true;
    reading.ssid = QByteArray("Harbour Lights");
    reading.rssi = -50;
    reading.frequency = 5180;
    reading.security = WifiSecurity::wpa2Personal;
    wifi.interface = reading;
    wifi.password = QStringLiteral("sesame");
    wifi.accessPoints = {
        {QStringLiteral("a"), QByteArray("Harbour Lights"), -50, 5180, WifiSecurity::wpa2Personal},
        {QStringLiteral("b"), QByteArray("Quayside"), -58, 2437, WifiSecurity::wpa2Personal},
        {QStringLiteral("c"), QByteArray("Lantern"), -63, 2412, WifiSecurity::none},
        {QStringLiteral("d"), QByteArray("Faraway"), -85, 2462, WifiSecurity::wpa2Personal},
    };
}

QQuickItem *row(RunningSystem &s, const QString &name)
{
    for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("networkRow"))) {
        if (item->isVisible() && item->property("name").toString() == name)
            return item;
    }
    return nullptr;
}

QStringList otherRows(RunningSystem &s)
{
    QStringList names;
    for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("networkRow"))) {
        if (item->isVisible())
            names.append(item->property("name").toString() + u'/' + QString::number(item->property("bars").toInt()));
    }
    return names;
}

void click(RunningSystem &s, QQuickItem *item)
{
    QTest::mouseClick(s.window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Opens the menu from the bar's Wi-Fi item, which shows the current network's bars.
void openMenu(RunningSystem &s)
{
    QTRY_VERIFY(s.named(QStringLiteral("wifiBars")) && s.named(QStringLiteral("wifiBars"))->isVisible());
    QCOMPARE(s.named(QStringLiteral("wifiBars"))->property("bars").toInt(), 3);
    click(s, s.named(QStringLiteral("wifiBars")));
    QTRY_VERIFY(row(s, QStringLiteral("Quayside")));
}

// The running system; the dropdown goes before the scene does, since Qt 6.4 crashes tearing
// down the hovered rows of an open one.
struct WifiScene : RunningSystem
{
    ~WifiScene()
    {
        QQuickItem *bar = window ? named(QStringLiteral("menuBar")) : nullptr;
        if (auto *menus = bar ? bar->property("menus").value<MenuBarModel *>() : nullptr) {
            menus->close();
            QTest::qWaitFor([this] { return !named(QStringLiteral("wifiHeader")); });
        }
    }
};

} // namespace

// The menu bar's Wi-Fi menu over a Wi-Fi host of the test's own.
class WifiMenuSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheOtherNetworksStrongestFirstUnderTheCurrentOne()
    {
        WifiScene s;
        neighbourhood(s.services.wifi);
        QVERIFY(s.start());
        openMenu(s);
        QQuickItem *current = s.named(QStringLiteral("currentNetworkRow"));
        QVERIFY(current->isVisible());
        QCOMPARE(current->property("name").toString(), "Harbour Lights");
        // The current network is not listed again; a network at -85 dBm has no bars left.
        QTRY_COMPARE(otherRows(s), (QStringList{"Quayside/2", "Lantern/2", "Faraway/0"}));
    }

    void aSecuredNetworkAsksForItsPasswordAndJoinsWithIt()
    {
        WifiScene s;
        neighbourhood(s.services.wifi);
        QVERIFY(s.start());
        openMenu(s);
        click(s, row(s, QStringLiteral("Quayside")));
        QQuickItem *password = s.named(QStringLiteral("passwordRow"));
        QTRY_VERIFY(password->isVisible());
        QQuickItem *join = s.named(QStringLiteral("joinButton"));
        QVERIFY(!join->isEnabled());
        QTRY_VERIFY(s.window->activeFocusItem()
                    && s.window->activeFocusItem()->objectName() == QStringLiteral("orvoTextFieldInput"));

        s.type(QStringLiteral("wrong"));
        QVERIFY(join->isEnabled());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(s.named(QStringLiteral("wifiError"))->isVisible(), 5000);
        // A failed join leaves the field open with its text.
        QVERIFY(password->isVisible());

        click(s, row(s, QStringLiteral("Quayside")));
        QTRY_VERIFY(!password->isVisible());
        click(s, row(s, QStringLiteral("Quayside")));
        QTRY_VERIFY(password->isVisible());
        s.type(QStringLiteral("sesame"));
        click(s, join);
        QTRY_COMPARE_WITH_TIMEOUT(s.services.root().wifi().ssidName(), "Quayside", 5000);
        QTRY_VERIFY(!password->isVisible());
        QVERIFY(!s.named(QStringLiteral("wifiError"))->isVisible());
        QCOMPARE(s.named(QStringLiteral("currentNetworkRow"))->property("name").toString(), "Quayside");
    }

    void switchingWifiOffLeavesTheHeaderAndSettings()
    {
        WifiScene s;
        neighbourhood(s.services.wifi);
        QVERIFY(s.start());
        openMenu(s);
        click(s, s.named(QStringLiteral("wifiSwitch")));
        QVERIFY(!s.services.root().wifi().isOn());
        QTRY_VERIFY(!s.named(QStringLiteral("wifiNetworks"))->isVisible());
        QTRY_VERIFY(s.named(QStringLiteral("wifiSymbol"))->isVisible());
        QCOMPARE(s.named(QStringLiteral("wifiSymbol"))->property("name").toString(), "wifi.slash");
    }
};

ORVO_TEST_MAIN(WifiMenuSceneTest)
#include "tst_wifimenu_scene.moc"
