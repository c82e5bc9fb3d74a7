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

bool shown(RunningSystem &s, const char *name)
{
    QQuickItem *item = s.named(QLatin1String(name));
    return item && item->isVisible();
}

void click(RunningSystem &s, QQuickItem *item)
{
    QVERIFY(RunningSystem::settled(item));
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

} // namespace

// The menu bar's Wi-Fi menu over a Wi-Fi host of the test's own.
class WifiMenuSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // It ends with the menu open: the scene is torn down under it, as at quitting.
    void listsTheOtherNetworksStrongestFirstUnderTheCurrentOne()
    {
        RunningSystem s;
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
        RunningSystem s;
        neighbourhood(s.services.wifi);
        QVERIFY(s.start());
        openMenu(s);
        click(s, row(s, QStringLiteral("Quayside")));
        QTRY_VERIFY(shown(s, "passwordRow"));
        QVERIFY(!s.named(QStringLiteral("joinButton"))->isEnabled());
        QTRY_VERIFY(s.window->activeFocusItem()
                    && s.window->activeFocusItem()->objectName() == QStringLiteral("orvoTextFieldInput"));

        s.type(QStringLiteral("wrong"));
        QVERIFY(s.named(QStringLiteral("joinButton"))->isEnabled());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY(shown(s, "wifiError"));
        // A failed join leaves the field open with its text.
        QVERIFY(shown(s, "passwordRow"));
        QCOMPARE(s.named(QStringLiteral("passwordField"))->property("text").toString(), "wrong");

        // A second click closes the field and forgets the text; a third opens it empty.
        click(s, row(s, QStringLiteral("Quayside")));
        QTRY_VERIFY(!shown(s, "passwordRow"));
        click(s, row(s, QStringLiteral("Quayside")));
        QTRY_VERIFY(shown(s, "passwordRow"));
        QCOMPARE(s.named(QStringLiteral("passwordField"))->property("text").toString(), "");
        QTRY_VERIFY(s.window->activeFocusItem()
                    && s.window->activeFocusItem()->objectName() == QStringLiteral("orvoTextFieldInput"));
        s.type(QStringLiteral("sesame"));
        click(s, s.named(QStringLiteral("joinButton")));
        QTRY_COMPARE(s.services.root().wifi().ssidName(), "Quayside");
        QTRY_VERIFY(!shown(s, "passwordRow"));
        QVERIFY(!shown(s, "wifiError"));
        QCOMPARE(s.named(QStringLiteral("currentNetworkRow"))->property("name").toString(), "Quayside");
    }

    void switchingWifiOffLeavesTheHeaderAndSettings()
    {
        RunningSystem s;
        neighbourhood(s.services.wifi);
        QVERIFY(s.start());
        openMenu(s);
        click(s, s.named(QStringLiteral("wifiSwitch")));
        QTRY_VERIFY(!s.services.root().wifi().isOn());
        QTRY_VERIFY(!s.named(QStringLiteral("wifiNetworks"))->isVisible());
        QTRY_VERIFY(s.named(QStringLiteral("wifiSymbol"))->isVisible());
        QCOMPARE(s.named(QStringLiteral("wifiSymbol"))->property("name").toString(), "wifi.slash");
    }
};

ORVO_TEST_MAIN(WifiMenuSceneTest)
#include "tst_wifimenu_scene.moc"
