/*
 * Feeds fixed readings to the functions behind several settings panes and compares the exact
 * wording or number that comes out. Most tests are tables: the _data method fills the rows, and
 * the method of the same name runs once for each, with QTEST comparing against the named column.
 * Two conventions run through them: a zero, null or empty reading means "unknown" and gets a dash
 * or a fallback text, and fractions are cut off instead of rounded. Only the test of the host's
 * interfaces depends on the machine it runs on.
 */
#include "Apps/Settings/General/GeneralDetails.h"
#include "Apps/Settings/General/HostFacts.h"
#include "Apps/Settings/Hardware/HardwareTexts.h"
#include "Apps/Settings/Network/NetworkTexts.h"
#include "Model/Wifi/WifiNames.h"

#include "TemporaryLanguage.h"
#include "TestMain.h"

#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

// Lets lists of this type travel through a test column, which stores its values as QVariant-style
// metatypes.
Q_DECLARE_METATYPE(NetworkTexts::InterfaceAddress)

// What the General, Wi-Fi, Network, Battery and Displays panes write from their readings.
class SettingsPaneTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wifiStatus_data()
    {
        QTest::addColumn<bool>("hardware");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("status");
        // The order of the checks matters: missing hardware wins even though this row also says
        // on, has a signal and has a name.
        QTest::newRow("no hardware wins") << false << true << -50 << "Home" << "No Wi-Fi hardware on this computer";
        QTest::newRow("off") << true << false << -50 << "Home" << "Off";
        // An rssi of 0 means no reading, so the network name is ignored and the status is "Not
        // connected".
        QTest::newRow("on, no reading") << true << true << 0 << "Home" << "Not connected";
        QTest::newRow("named") << true << true << -61 << "Home" << "Connected to Home";
        QTest::newRow("name hidden") << true << true << -61 << QString() << "Connected to a network";
    }
    void wifiStatus()
    {
        QFETCH(QString, ssid);
        // A null string in the table stands for a name the system withholds. The test is isNull
        // and not isEmpty, so an empty but non-null string would be passed on as a name.
        const std::optional<QString> name = ssid.isNull() ? std::nullopt : std::optional<QString>(ssid);
        QFETCH(bool, hardware);
        QFETCH(bool, on);
        QFETCH(int, rssi);
        QTEST(NetworkTexts::status(hardware, on, rssi, name), "status");
    }

    void signalBars_data()
    {
        QTest::addColumn<int>("rssi");
        QTest::addColumn<int>("bars");
        // Signal strengths are negative, so 0 is a missing reading and must not count as the
        // strongest. The rows after it sit on both sides of each limit: -55 gives three bars, -56
        // to -67 two, and -68 one.
        QTest::newRow("no reading") << 0 << 0;
        QTest::newRow("-55") << -55 << 3;
        QTest::newRow("-56") << -56 << 2;
        QTest::newRow("-67") << -67 << 2;
        QTest::newRow("-68") << -68 << 1;
    }
    void signalBars()
    {
        QFETCH(int, rssi);
        QTEST(WifiNames::barsForCurrent(rssi), "bars");
    }

    void detailRows_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // Channel 0 means no channel, and the band is then dropped as well.
        QTest::newRow("channel 0") << NetworkTexts::channel(0, u"5 GHz"_s) << u"—"_s;
        QTest::newRow("channel and band") << NetworkTexts::channel(36, u"5 GHz"_s) << u"36 · 5 GHz"_s;
        QTest::newRow("channel without band") << NetworkTexts::channel(6, QString()) << u"6"_s;
        QTest::newRow("no rate") << NetworkTexts::transmitRate(0) << u"—"_s;
        // Cut, not rounded: 866.7 would otherwise read 867.
        QTest::newRow("rate truncated") << NetworkTexts::transmitRate(866.7) << u"866 Mbps"_s;
        // Every ordered comparison with NaN is false, so a check for "zero or less" alone would
        // let it through to the text.
        QTest::newRow("rate that is no number") << NetworkTexts::transmitRate(qQNaN()) << u"—"_s;
        QTest::newRow("signal") << NetworkTexts::signal(-61, -92) << u"-61 dBm (noise -92 dBm)"_s;
        // A noise of 0 is a missing reading, so the whole bracket goes, not just its number.
        QTest::newRow("signal, no noise reading") << NetworkTexts::signal(-61, 0) << u"-61 dBm"_s;
        QTest::newRow("no security") << NetworkTexts::orDash(QString()) << u"—"_s;
    }
    void detailRows()
    {
        // The texts were already made while the table was filled; only the comparison happens
        // here.
        QFETCH(QString, shown);
        QTEST(shown, "expected");
    }

    void addresses_data()
    {
        using Entry = NetworkTexts::InterfaceAddress;
        QTest::addColumn<QList<Entry>>("interfaces");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("wired and wireless names")
            << QList<Entry>{{u"enp3s0"_s, AF_INET, u"10.0.0.2"_s}, {u"eth0"_s, AF_INET, u"10.0.0.3"_s},
                            {u"wlan0"_s, AF_INET, u"10.0.0.4"_s}, {u"wlp2s0"_s, AF_INET, u"10.0.0.5"_s}}
            << QStringList{u"enp3s0 10.0.0.2"_s, u"eth0 10.0.0.3"_s, u"wlan0 10.0.0.4"_s, u"wlp2s0 10.0.0.5"_s};
        // The name decides, not the address. "veth12ab" contains "eth" but does not start with it,
        // so a search anywhere in the name would wrongly let it in.
        QTest::newRow("loopback, bridges, tunnels and virtual links stay out")
            << QList<Entry>{{u"lo"_s, AF_INET, u"127.0.0.1"_s}, {u"docker0"_s, AF_INET, u"172.17.0.1"_s},
                            {u"br0"_s, AF_INET, u"192.168.5.1"_s}, {u"tun0"_s, AF_INET, u"10.8.0.1"_s},
                            {u"veth12ab"_s, AF_INET, u"169.254.1.1"_s}}
            << QStringList();
        // An interface may appear more than once; its addresses keep the order they came in and
        // are not merged.
        QTest::newRow("IPv6 stays out, two IPv4 give two rows")
            << QList<Entry>{{u"eth0"_s, AF_INET6, u"fe80::1"_s}, {u"eth0"_s, AF_INET, u"10.0.0.3"_s},
                            {u"eth0"_s, AF_INET, u"10.0.0.9"_s}}
            << QStringList{u"eth0 10.0.0.3"_s, u"eth0 10.0.0.9"_s};
        // A null address gives no row at all, not a row with a name and nothing after it.
        QTest::newRow("an address that could not be converted")
            << QList<Entry>{{u"eth0"_s, AF_INET, QString()}} << QStringList();
    }
    void addresses()
    {
        QFETCH(QList<NetworkTexts::InterfaceAddress>, interfaces);
        QStringList shown;
        for (const auto &[name, address] : NetworkTexts::addresses(interfaces))
            shown << name + u' ' + address;
        QTEST(shown, "shown");
    }

    void addressTitles()
    {
        // The second argument names the Wi-Fi interface. Only an exact match earns the Wi-Fi
        // title, and an empty one, meaning there is none, leaves each interface under its own
        // name.
        QCOMPARE(NetworkTexts::addressTitle(u"wlp2s0"_s, u"wlp2s0"_s), u"IP Address (Wi-Fi)"_s);
        QCOMPARE(NetworkTexts::addressTitle(u"eth0"_s, u"wlp2s0"_s), u"IP Address (eth0)"_s);
        QCOMPARE(NetworkTexts::addressTitle(u"eth0"_s, QString()), u"IP Address (eth0)"_s);
    }

    // The real interface list is read and freed without trouble; what it holds depends on the host.
    void hostInterfacesRead()
    {
        const QList<NetworkTexts::InterfaceAddress> interfaces = NetworkTexts::hostInterfaces();
        for (const auto &entry : interfaces)
            QVERIFY(!entry.name.isEmpty());
        // These hold for any host, also for one with no usable address, where the loop simply does
        // not run.
        for (const auto &[name, address] : NetworkTexts::addresses(interfaces))
            QVERIFY(!name.startsWith(u"lo"_s) && !address.isEmpty());
    }

    void batteryBar_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("fill");
        QTest::addColumn<bool>("low");
        // The limit belongs to the low side: 20 is still low and 21 is not.
        QTest::newRow("20 is red") << 20 << 0.2 << true;
        QTest::newRow("21 is green") << 21 << 0.21 << false;
        QTest::newRow("empty") << 0 << 0.0 << true;
        QTest::newRow("full") << 100 << 1.0 << false;
        // Levels outside 0 to 100 are clamped for the bar, so 130 fills it to 1.0 and -5 leaves it
        // at 0.0.
        QTest::newRow("past full") << 130 << 1.0 << false;
        QTest::newRow("below empty") << -5 << 0.0 << true;
    }
    void batteryBar()
    {
        QFETCH(int, level);
        QTEST(HardwareTexts::batteryFill(level), "fill");
        QTEST(HardwareTexts::batteryLow(level), "low");
    }

    void resolution_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("scale 2") << QSizeF(1512, 982) << 2.0 << u"1512 × 982 (looks like), 3024 × 1964 pixels"_s;
        // 853 × 1.5 is 1279.5, and the half pixel is dropped to give 1279.
        QTest::newRow("scale 1.5") << QSizeF(1280, 853) << 1.5 << u"1280 × 853 (looks like), 1920 × 1279 pixels"_s;
        // The pixels come from the uncut size: 1440.9 × 1.25 is 1801.125, shown as 1801, whereas
        // the displayed 1440 would have given 1800.
        QTest::newRow("fractions truncated") << QSizeF(1440.9, 900.6) << 1.25
                                             << u"1440 × 900 (looks like), 1801 × 1125 pixels"_s;
    }
    void resolution()
    {
        QFETCH(QSizeF, points);
        QFETCH(double, scale);
        QTEST(HardwareTexts::resolution(points, scale), "text");
    }

    // The panes' words around numbers and names come from the language's table.
    void wordsAroundReadingsAreTranslated()
    {
        // The keys are the English texts with their placeholders still in them, so the lookup has
        // to come before the values are filled in. A key that differs in a single character from
        // the one the code uses would leave the English words standing.
        TemporaryLanguage german(R"table("%@ dBm (noise %@ dBm)" = "%@ dBm (Rauschen %@ dBm)";
"%@ × %@ (looks like), %@ × %@ pixels" = "%@ × %@ (wirkt wie), %@ × %@ Pixel";
"WPA2 Personal" = "WPA2 Persönlich";
"None" = "Ohne";
"%@ Hz" = "%@ Hertz";
"Built-in Display" = "Integriertes Display";
)table");
        // Checked first, because without a usable table every comparison below would fail for a
        // reason that has nothing to do with the texts.
        QVERIFY(german.isValid());
        QCOMPARE(NetworkTexts::signal(-61, -92), u"-61 dBm (Rauschen -92 dBm)"_s);
        QCOMPARE(HardwareTexts::resolution(QSizeF(1512, 982), 2), u"1512 × 982 (wirkt wie), 3024 × 1964 Pixel"_s);
        QCOMPARE(WifiNames::securityName(WifiSecurity::wpa2Personal), u"WPA2 Persönlich"_s);
        QCOMPARE(WifiNames::securityName(WifiSecurity::none), u"Ohne"_s);
        QCOMPARE(HardwareTexts::refreshRate(60), u"60 Hertz"_s);
        QCOMPARE(HardwareTexts::displayName(u"eDP-1"_s, {}, {}), u"Integriertes Display"_s);
    }

    void displayName_data()
    {
        QTest::addColumn<QString>("connector");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("maker and model") << "HDMI-1" << "Dell" << "U2723QE" << "Dell U2723QE";
        // The maker is put in front only when the model does not already begin with it; otherwise
        // this would read "LG LG HDR 4K".
        QTest::newRow("a model that names its maker") << "DP-2" << "LG" << "LG HDR 4K" << "LG HDR 4K";
        // With no maker, the blanks around the model are trimmed and none is left in front.
        QTest::newRow("a model alone") << "DP-1" << "" << " Studio 27 " << "Studio 27";
        // The connector matters only when maker and model are both missing. Names beginning with
        // eDP or LVDS then mean a built-in panel, and other connectors get the plain "Display".
        QTest::newRow("a laptop's panel") << "eDP-1" << "" << "" << "Built-in Display";
        QTest::newRow("an older panel") << "LVDS1" << "" << "" << "Built-in Display";
        QTest::newRow("a connector alone") << "HDMI-A-1" << "" << "" << "Display";
        QTest::newRow("a virtual screen") << "screen" << "" << "" << "Display";
    }
    void displayName()
    {
        QFETCH(QString, connector);
        QFETCH(QString, manufacturer);
        QFETCH(QString, model);
        QTEST(HardwareTexts::displayName(connector, manufacturer, model), "name");
    }

    void hdrAndRefresh()
    {
        // The argument is how many times brighter than SDR the screen can go, so 1 or less means
        // no HDR.
        QCOMPARE(HardwareTexts::hdr(1), u"No"_s);
        QCOMPARE(HardwareTexts::hdr(0.5), u"No"_s);
        QCOMPARE(HardwareTexts::hdr(16), u"Yes (up to 16× SDR brightness)"_s);
        // 59.94 becomes 59, since the rate is cut like the other readings.
        QCOMPARE(HardwareTexts::refreshRate(59.94), u"59 Hz"_s);
    }

    void languageDetail_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("host");
        QTest::addColumn<QString>("name");
        // Only the first chosen language is named; the second one and the host's list play no
        // part.
        QTest::newRow("the first chosen") << QStringList{u"fr-CA"_s, u"en"_s} << QStringList{u"de"_s} << "French (Canada)";
        QTest::newRow("the host's when none is chosen") << QStringList() << QStringList{u"de"_s} << "German";
        QTest::newRow("English when neither has one") << QStringList() << QStringList() << "English";
        // A code without a known name is shown as it is, so the row is never blank.
        QTest::newRow("a code with no name") << QStringList{u"qqq"_s} << QStringList() << "qqq";
    }
    void languageDetail()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, host);
        QTEST(GeneralDetails::languageName(chosen, host, u"en"_s), "name");
    }

    void byteCounts()
    {
        // A fixed locale keeps the decimal sign and the unit names independent of the host's
        // settings.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QCOMPARE(HostFacts::fileStyle(0, english), u"0 bytes"_s);
        QCOMPARE(HostFacts::fileStyle(1'500'000, english), u"1.5 MB"_s);
        // Memory counts in powers of 1024 and files in powers of 1000: 16 × 2^30 bytes are
        // 17,179,869,184, which the file style would put at about 17 GB. The cast comes before the
        // shift because the result does not fit a 32-bit int.
        QCOMPARE(HostFacts::memoryStyle(qint64(16) << 30, english), u"16 GB"_s);
        // A total of 0 gives a share of 0 instead of a division by zero.
        QCOMPARE(HostFacts::usedShare(0, 0), 0.0);
        // The arguments are the total and the free amount, so the used share is (100 - 25) / 100.
        QCOMPARE(HostFacts::usedShare(100, 25), 0.75);
    }
};

ORVO_TEST_MAIN(SettingsPaneTextsTest)
#include "tst_settingspanetexts.moc"
