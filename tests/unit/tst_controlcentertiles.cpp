/*
 * Pins the texts and symbol names of the Wi-Fi, dark mode and volume tiles. The functions get the
 * whole state as arguments, so the table rows need neither hardware nor a running view.
 */
#include "Views/ControlCenter/ControlCenterTiles.h"

#include "TestMain.h"

class ControlCenterTilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wifiTile_data()
    {
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("symbol");
        // Only the detail takes the hardware into account. The symbol depends on power and signal,
        // so it stays "wifi" here.
        QTest::newRow("no hardware, whatever the power says")
            << false << true << -50 << "Home" << "Not Available" << "wifi";
        QTest::newRow("off") << true << false << 0 << "" << "Off" << "wifi.slash";
        // An rssi of 0 means not joined. Any joined row has a negative one, which is how the
        // hidden-name row below is told apart although its ssid is empty too.
        QTest::newRow("on, not joined") << true << true << 0 << "" << "Not Connected" << "wifi.exclamationmark";
        QTest::newRow("joined") << true << true << -60 << "Harbour Lights" << "Harbour Lights" << "wifi";
        QTest::newRow("joined, name hidden") << true << true << -60 << "" << "Connected" << "wifi";
    }
    void wifiTile()
    {
        QFETCH(bool, hardware);
        QFETCH(bool, on);
        QFETCH(int, rssi);
        QFETCH(QString, ssid);
        QFETCH(QString, detail);
        QFETCH(QString, symbol);
        QCOMPARE(ControlCenterTiles::wifiDetail(hardware, on, rssi, ssid), detail);
        QCOMPARE(ControlCenterTiles::wifiSymbol(on, rssi), symbol);
    }

    void darkModeTile_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("detail");
        // The dark flag makes no difference while automatic is set.
        QTest::newRow("automatic wins over dark") << true << true << "Auto";
        QTest::newRow("automatic, light") << true << false << "Auto";
        QTest::newRow("dark") << false << true << "On";
        QTest::newRow("light") << false << false << "Off";
    }
    void darkModeTile()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, dark);
        QFETCH(QString, detail);
        QCOMPARE(ControlCenterTiles::darkModeDetail(automatic, dark), detail);
    }

    void volumeSymbolIsSlashedOnlyAtExactlyZero()
    {
        QCOMPARE(ControlCenterTiles::volumeSymbol(0), "speaker.slash.fill");
        // Compares against exact zero: a barely audible volume isn't rounded down to the slashed
        // symbol.
        QCOMPARE(ControlCenterTiles::volumeSymbol(0.001), "speaker.fill");
    }
};

ORVO_TEST_MAIN(ControlCenterTilesTest)
#include "tst_controlcentertiles.moc"
