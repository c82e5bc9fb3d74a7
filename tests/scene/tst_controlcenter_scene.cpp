#include "Core/Localization/Localization.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Wifi/WifiManager.h"

#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "Waits.h"

namespace {

// A host joined to a network, its radio on.
void joined(WifiBackendFake &wifi)
{
    WifiInterfaceReading reading;
    reading.name = QStringLiteral("wlan0");
    reading.powered = true;
    reading.ssid = QByteArray("Harbour Lights");
    reading.rssi = -52;
    reading.frequency = 5180;
    reading.security = WifiSecurity::wpa2Personal;
    wifi.interface = reading;
}

using SceneQuery::centreOf;

QStringList titles(const QList<MenuItem> &items)
{
    QStringList result;
    for (const MenuItem &item : items)
        result.append(item.title);
    return result;
}

} // namespace

// Control Center in the running system.
class ControlCenterSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Open, a right click on the Wi-Fi tile offers its settings; closed, the same place belongs
    // to the desktop beneath, so the panel blocks neither right clicks nor window focus there.
    void onlyAnOpenPanelTakesRightClicksAtItsWifiTile()
    {
        RunningSystem s;
        QVERIFY(s.start());
        ContextMenuCenter &menus = s.services.root().menus();
        s.system().overlays().toggleControlCenter();
        QQuickItem *tile = s.named(QStringLiteral("wifiTile"));
        QVERIFY(tile);
        QTRY_COMPARE(s.named(QStringLiteral("controlCenter"))->opacity(), 1.0);
        QVERIFY(RunningSystem::settled(tile));
        const QPoint onTile = centreOf(tile);

        QTest::mouseClick(s.window, Qt::RightButton, {}, onTile);
        QTRY_VERIFY(menus.isOpen());
        QCOMPARE(titles(menus.items()), QStringList{QStringLiteral("Wi-Fi Settings…")});
        menus.close();

        s.system().overlays().toggleControlCenter();
        QTRY_VERIFY(!s.named(QStringLiteral("controlCenter"))->isVisible());
        const auto target = menus.target(onTile, s.system());
        QVERIFY(target);
        QCOMPARE(target->second.layer, -1);
        QTest::mouseClick(s.window, Qt::RightButton, {}, onTile);
        QTRY_VERIFY(menus.isOpen());
        QVERIFY(!titles(menus.items()).contains(QStringLiteral("Wi-Fi Settings…")));
    }

    // The tile's own words follow the interface language; the network's name is shown as it is,
    // even where it reads like one of ours.
    void theWifiTileSwitchesTheRadio_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("off");
        QTest::newRow("English") << "en" << "Off";
        QTest::newRow("German") << "de" << "Aus";
    }
    void theWifiTileSwitchesTheRadio()
    {
        QFETCH(QString, language);
        QFETCH(QString, off);
        RunningSystem s;
        joined(s.services.wifi);
        s.services.wifi.interface->ssid = QByteArray("Music");
        s.services.root().localization().apply({language});
        QVERIFY(s.start());
        WifiManager &wifi = s.services.root().wifi();
        QTRY_VERIFY(wifi.isOn() && wifi.rssi() == -52);
        s.system().overlays().toggleControlCenter();
        QQuickItem *tile = s.named(QStringLiteral("wifiTile"));
        QTRY_COMPARE(s.named(QStringLiteral("controlCenter"))->opacity(), 1.0);
        QCOMPARE(RunningSystem::named(tile, QStringLiteral("tileDetail"))->property("text").toString(), "Music");

        QVERIFY(RunningSystem::settled(tile));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(tile));
        QVERIFY(!wifi.isOn());
        QCOMPARE(RunningSystem::named(tile, QStringLiteral("tileDetail"))->property("text").toString(), off);
        QTRY_VERIFY(!s.services.wifi.interface->powered);
        // The switch leaves the panel open.
        QVERIFY(s.system().overlays().controlCenterOpen());
    }

    // An open panel whose state does not change prepares and draws no frames, even across the
    // Wi-Fi manager's readings.
    void anOpenPanelDrawsNothingWhileNothingChanges()
    {
        RunningSystem s;
        joined(s.services.wifi);
        QVERIFY(s.start());
        s.system().overlays().toggleControlCenter();
        QTRY_COMPARE(s.named(QStringLiteral("controlCenter"))->opacity(), 1.0);

        // The desktop settles from the boot within a few seconds: the first quiet stretch of four
        // seconds (past one reading of the Wi-Fi manager) counts.
        const OrvoTest::FrameWork work = OrvoTest::firstIdleStretch(s.window, 4000);
        QCOMPARE(work.prepared, 0);
        QCOMPARE(work.drawn, 0);
        QVERIFY(s.system().overlays().controlCenterOpen());
    }
};

ORVO_TEST_MAIN(ControlCenterSceneTest)
#include "tst_controlcenter_scene.moc"
