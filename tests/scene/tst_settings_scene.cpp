/*
 * Runs the whole system with a fake Wi-Fi backend and tests its Settings window from outside.
 * Pages are chosen through the page requests or by clicking, and the outcome is read from visible
 * items found by object name. One system and one window serve all the tests, so state carries over
 * from one to the next: each test first brings up what it needs, and those that change languages
 * or the string table put them back through scope guards. Most checks that follow a change poll,
 * since panes slide and services answer later.
 */
#include "Apps/Settings/General/HostFacts.h"
#include "Apps/Settings/General/LegalNotices.h"
#include "Core/Localization/Localization.h"
#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/Regions/Regions.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/Wifi/WifiManager.h"

#include "RunningSystem.h"
#include "TestMain.h"
#include "Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// Joined to Harbour Lights on channel 36, with another network in range.
void joined(WifiBackendFake &wifi)
{
    WifiInterfaceReading reading;
    reading.name = QStringLiteral("wlan0");
    reading.powered = true;
    reading.ssid = QByteArray("Harbour Lights");
    reading.rssi = -50;
    // 5180 MHz is channel 36 in the 5 GHz band; disconnectSlidesBackToWifi reads it back as text.
    reading.frequency = 5180;
    reading.security = WifiSecurity::wpa2Personal;
    wifi.interface = reading;
    // The first entry repeats the interface's name, signal and frequency, so the joined network is
    // also found among those in range.
    wifi.accessPoints = {
        {QStringLiteral("a"), QByteArray("Harbour Lights"), -50, 5180, WifiSecurity::wpa2Personal},
        {QStringLiteral("b"), QByteArray("Quayside"), -58, 2437, WifiSecurity::wpa2Personal},
    };
}

} // namespace

// The Settings window in the running system, driven with the mouse and keys.
class SettingsSceneTest : public QObject
{
    Q_OBJECT

    RunningSystem s;

    PageRequests &pages() { return s.system().pages(); }

    // Several items can bear the same name, some of them in hidden panes, so the first visible one
    // is taken. Null means none is visible, which the tests also use to check that something has
    // gone.
    QQuickItem *visibleNamed(const QString &name) const
    {
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), name)) {
            if (item->isVisible())
                return item;
        }
        return nullptr;
    }

    // The visible sidebar rows' titles, top to bottom.
    QStringList sidebarRows() const
    {
        QList<QQuickItem *> rows;
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("sidebarRow"))) {
            if (item->isVisible())
                rows.append(item);
        }
        // The order in which items are found need not be their order on screen, so the rows are
        // sorted by their height in the scene.
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList titles;
        for (QQuickItem *row : rows)
            titles << row->property("item").value<SidebarItem>().title;
        return titles;
    }

    QQuickItem *sidebarRow(const QString &title) const
    {
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("sidebarRow"))) {
            if (item->isVisible() && item->property("item").value<SidebarItem>().title == title)
                return item;
        }
        return nullptr;
    }

    // Gives an empty string when no visible row is selected.
    QString selectedRow() const
    {
        for (QQuickItem *item : RunningSystem::all(s.window->contentItem(), QStringLiteral("sidebarRow"))) {
            if (item->isVisible() && item->property("selected").toBool())
                return item->property("item").value<SidebarItem>().title;
        }
        return {};
    }

    // Clicks the middle of the item once it has come to rest, because a point worked out during a
    // slide could miss it. A failed check returns from this helper only: the test is marked as
    // failed, but the caller's next lines still run.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(RunningSystem::settled(item));
        QTest::mouseClick(s.window, Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Asks for the page directly, without the sidebar, and waits until it is reported as current.
    // The pane's items may come later, so callers wait for them separately.
    void show(SettingsPage page)
    {
        pages().setSettingsPage(page);
        QTRY_COMPARE(pages().settingsPage(), page);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The fake network is in place before the system starts, so the system never starts up
        // with an empty interface.
        joined(s.services.wifi);
        QVERIFY(s.start());
        // The page is chosen before the window opens, and the wait below proves that the window
        // comes up on General.
        show(SettingsPage::general);
        s.system().windows().open(AppID::settings);
        QTRY_VERIFY(visibleNamed(QStringLiteral("generalAbout")));
    }

    void searchingNarrowsTheSidebarAndAResultOpensItsPage()
    {
        click(visibleNamed(QStringLiteral("sidebarSearchInput")));
        s.type(QStringLiteral("internet"));
        // Neither title contains "internet", so the search has to match on more than the titles.
        QTRY_COMPARE(sidebarRows(), (QStringList{QStringLiteral("Wi-Fi"), QStringLiteral("Network")}));
        // The sidebar's header gives way while a search is on.
        QCOMPARE(visibleNamed(QStringLiteral("sidebarHeader")), nullptr);
        click(sidebarRow(QStringLiteral("Network")));
        QTRY_COMPARE(pages().settingsPage(), SettingsPage::network);
        QTRY_VERIFY(visibleNamed(QStringLiteral("networkStatus")));
        QCOMPARE(selectedRow(), QStringLiteral("Network"));

        // A search that finds nothing empties the list and leaves the pane.
        click(visibleNamed(QStringLiteral("sidebarSearchInput")));
        s.type(QStringLiteral("zzz"));
        // Waits for the list to empty; the page is checked after that, so a late change caused by
        // the search would be seen.
        QTRY_COMPARE(sidebarRows(), QStringList());
        QCOMPARE(pages().settingsPage(), SettingsPage::network);
        QVERIFY(visibleNamed(QStringLiteral("networkStatus")));

        click(visibleNamed(QStringLiteral("sidebarSearchClear")));
        // Clearing the search brings back the full list of 13 rows.
        QTRY_COMPARE(sidebarRows().size(), 13);
    }

    // A sub-page keeps its parent's row selected; its bar slides back to the parent.
    void aboutAndBackKeepGeneralSelected()
    {
        show(SettingsPage::general);
        click(visibleNamed(QStringLiteral("generalAbout")));
        QTRY_COMPARE(pages().settingsPage(), SettingsPage::about);
        QCOMPARE(pages().settingsSlide(), Slide::forward);
        QTRY_VERIFY(visibleNamed(QStringLiteral("aboutProduct")));
        QCOMPARE(selectedRow(), QStringLiteral("General"));
        QQuickItem *bar = visibleNamed(QStringLiteral("settingsSubpageBar"));
        QVERIFY(bar);
        // The bar slides in with its page, so its button is clicked only when the bar is at rest.
        QTRY_VERIFY(RunningSystem::settled(bar));
        click(RunningSystem::named(bar, QStringLiteral("subpageBack")));
        QTRY_COMPARE(pages().settingsPage(), SettingsPage::general);
        QCOMPARE(pages().settingsSlide(), Slide::back);
        QCOMPARE(selectedRow(), QStringLiteral("General"));
        QTRY_VERIFY(visibleNamed(QStringLiteral("generalAbout")));
        // The old pane can stay visible until the slide back ends, so its going is waited for.
        QTRY_COMPARE(visibleNamed(QStringLiteral("aboutProduct")), nullptr);
    }

    // Language & Region, shown again, starts as a new pane would: no row selected, scrolled to the
    // top, under its bar, and after a change of interface language naming regions in the new one.
    void languageAndRegionShownAgainStartsAsNew()
    {
        // Goes by way of General and waits until the language pane is no longer visible; without
        // that wait the pane might never have been hidden, and nothing would be shown again.
        const auto showAgain = [this] {
            show(SettingsPage::general);
            QTRY_VERIFY(visibleNamed(QStringLiteral("generalAbout")));
            QTRY_COMPARE(visibleNamed(QStringLiteral("formatsSample")), nullptr);
            show(SettingsPage::languageRegion);
            QTRY_VERIFY(visibleNamed(QStringLiteral("formatsSample"))
                        && RunningSystem::settled(visibleNamed(QStringLiteral("formatsSample"))));
        };
        // Climbs from an item inside the pane to the scroller around it, and gives null if there
        // is none. It is looked up on each call, as the pane may be another object after
        // showAgain.
        const auto scroller = [this] {
            QQuickItem *item = visibleNamed(QStringLiteral("formatsSample"));
            while (item && item->objectName() != u"pageScroller")
                item = item->parentItem();
            return item;
        };
        const auto rowSelected = [this] {
            // The named item is the row's click area; the selected flag is on its parent.
            const QQuickItem *row = visibleNamed(QStringLiteral("languageRowArea"));
            return row && row->parentItem()->property("selected").toBool();
        };
        Preferences &preferences = s.system().preferences();
        const QStringList languages = preferences.regionalChoices().languages;
        preferences.setLanguages({QStringLiteral("en"), QStringLiteral("de")});
        // Puts the user's list back even when a check below returns early. The guard for the
        // interface language is made later, so it runs first.
        const auto restoreLanguages = qScopeGuard([&] { preferences.setLanguages(languages); });

        showAgain();
        click(visibleNamed(QStringLiteral("languageRowArea")));
        QTRY_VERIFY(rowSelected());
        QVERIFY(scroller());
        // Moves the pane off the top, so that the 0 expected after showing it again means
        // something.
        scroller()->setProperty("contentY", 30);

        showAgain();
        QVERIFY(!rowSelected());
        QCOMPARE(scroller()->property("contentY").toReal(), 0.0);
        QQuickItem *bar = visibleNamed(QStringLiteral("settingsSubpageBar"));
        QVERIFY(bar);
        QCOMPARE(bar->property("title").toString(), QStringLiteral("Language & Region"));

        Localization &localization = s.services.root().localization();
        localization.setCode(QStringLiteral("de"));
        const auto restore = qScopeGuard([&] { localization.setCode(QStringLiteral("en")); });
        showAgain();
        QQuickItem *picker = visibleNamed(QStringLiteral("regionPicker"));
        QVERIFY(picker);
        // The selected region is not fixed by the test, so the expected German name is worked out
        // from the picker's own selection.
        const QString region = picker->property("selection").toString();
        QCOMPARE(RunningSystem::named(picker, QStringLiteral("pickerTitle"))->property("text").toString(),
                 Regions::name(region, QStringLiteral("de")));
    }

    void theWifiSwitchTurnsTheRadioOffAndOn()
    {
        show(SettingsPage::wifi);
        QTRY_VERIFY(visibleNamed(QStringLiteral("wifiPaneSwitch")));
        // The click flips the switch, so the radio must be known to be on first, or the first
        // click would turn it on.
        QTRY_VERIFY(s.services.root().wifi().isOn());
        QTRY_VERIFY(visibleNamed(QStringLiteral("wifiPaneNetworks")));
        click(visibleNamed(QStringLiteral("wifiPaneSwitch")));
        QTRY_VERIFY(!s.services.root().wifi().isOn());
        QTRY_COMPARE(visibleNamed(QStringLiteral("wifiPaneNetworks")), nullptr);
        // The sidebar's row has to agree with the pane about the radio.
        QCOMPARE(visibleNamed(QStringLiteral("wifiRow"))->property("detail").toString(), QStringLiteral("Off"));
        click(visibleNamed(QStringLiteral("wifiPaneSwitch")));
        QTRY_VERIFY(s.services.root().wifi().isOn());
        QTRY_VERIFY(visibleNamed(QStringLiteral("wifiPaneNetworks")));
    }

    // The details are titled by the network's name; Disconnect leaves the network and slides back
    // to Wi-Fi at once.
    void disconnectSlidesBackToWifi()
    {
        // A signal other than 0 stands for being joined. The test before this one has just turned
        // the radio on again, so joining may still be under way.
        QTRY_VERIFY(s.services.root().wifi().rssi() != 0);
        show(SettingsPage::wifi);
        show(SettingsPage::wifiDetails);
        QTRY_VERIFY(visibleNamed(QStringLiteral("wifiDetailsCard")));
        QCOMPARE(visibleNamed(QStringLiteral("wifiDetailsChannel"))->property("value").toString(),
                 QStringLiteral("36 · 5 GHz"));
        // The bar above the details names the network, not the page.
        QCOMPARE(RunningSystem::named(visibleNamed(QStringLiteral("settingsSubpageBar")), QStringLiteral("subpageTitle"))
                     ->property("text").toString(),
                 QStringLiteral("Harbour Lights"));
        QTRY_VERIFY(RunningSystem::settled(visibleNamed(QStringLiteral("wifiDisconnect"))));
        click(visibleNamed(QStringLiteral("wifiDisconnect")));
        QTRY_COMPARE(pages().settingsPage(), SettingsPage::wifi);
        QCOMPARE(pages().settingsSlide(), Slide::back);
        // Leaving the network brings the signal back to 0; the slide back is checked first because
        // it does not wait for this.
        QTRY_VERIFY(s.services.root().wifi().rssi() == 0);
    }

    void panesWithoutAHostFact()
    {
        show(SettingsPage::battery);
        QTRY_VERIFY(visibleNamed(QStringLiteral("batteryNone")));
        // The notice takes the place of the card; the two are not shown together.
        QCOMPARE(visibleNamed(QStringLiteral("batteryCard")), nullptr);
        show(SettingsPage::displays);
        QTRY_VERIFY(visibleNamed(QStringLiteral("displayResolution")));
    }

    // Legal says what this build sends to whom, and its warranty section is the licence's own.
    void legalStatesWhatThisBuildDoes()
    {
        show(SettingsPage::legal);
        QTRY_VERIFY(visibleNamed(QStringLiteral("legalOnlineServices")));
        // The text is checked by phrases: two claims that must not appear, then four statements
        // that must.
        const QString services = visibleNamed(QStringLiteral("legalOnlineServices"))->property("text").toString();
        QVERIFY(!services.contains(QStringLiteral("does not collect")));
        QVERIFY(!services.contains(QStringLiteral("only when you use them")));
        QVERIFY(services.contains(QStringLiteral("in the background")));
        QVERIFY(services.contains(QStringLiteral("e-mail address and password")));
        QVERIFY(services.contains(QStringLiteral("Signed in or not, OrvoOS asks its maker's services for updates when it starts and once a day")));
        QVERIFY(services.contains(QStringLiteral("sends this computer's coordinates to the Open-Meteo forecast service")));
        const QString warranty = visibleNamed(QStringLiteral("legalWarranty"))->property("text").toString();
        QVERIFY(warranty.startsWith(QStringLiteral("15. Disclaimer of Warranty.")));
        // The whole section is compared, so a shortened or reworded text fails even if its heading
        // is right.
        QCOMPARE(warranty, LegalNotices::warrantyDisclaimer());
    }

    // The disk's name is its volume's label as it stands, even where a table has a key of it, and
    // without a label the system's own word for the computer, translated once.
    void storageShowsTheVolumeLabelUntranslated()
    {
        // The name comes from the machine running the test, so both the labelled and the
        // unlabelled case have to be handled.
        const QString label = HostFacts::diskName();
        const bool unlabelled = label == QStringLiteral("Computer");
        // The second entry catches a double translation: "Computer" looked up once gives
        // "Rechner", looked up twice "Translated away".
        QByteArray entries = "\"Computer\" = \"Rechner\";\n\"Rechner\" = \"Translated away\";\n";
        // A disk labelled "Data" gets an entry for "Data", so a single lookup of the label would
        // already show the wrong text.
        if (!unlabelled)
            entries += "\"" + label.toUtf8() + "\" = \"Translated away\";\n";
        QTemporaryDir language;
        QFile table(language.filePath(QStringLiteral("Localizable.strings")));
        QVERIFY(table.open(QIODevice::WriteOnly) && table.write(entries) == entries.size());
        // Closing writes out what is still buffered, before the table is loaded from disk.
        table.close();
        Localization &localization = s.services.root().localization();
        const QString before = localization.bundle();
        localization.setBundle(language.path());
        // Made after the temporary folder, so it runs first and the old bundle is back before the
        // folder is deleted.
        const auto restore = qScopeGuard([&] { localization.setBundle(before); });
        show(SettingsPage::storage);
        QTRY_VERIFY(visibleNamed(QStringLiteral("storageDiskName")));
        QCOMPARE(visibleNamed(QStringLiteral("storageDiskName"))->property("text").toString(),
                 unlabelled ? QStringLiteral("Rechner") : label);
    }

    void storageMeasuresTheStandardFolders()
    {
        show(SettingsPage::storage);
        QTRY_VERIFY(visibleNamed(QStringLiteral("storageFolders")));
        // Folders are measured over time, so the row count is polled; the notice about calculating
        // must be gone once all 7 are there.
        QTRY_COMPARE(RunningSystem::all(visibleNamed(QStringLiteral("storageFolders")), QStringLiteral("storageRow")).size(), 7);
        QCOMPARE(visibleNamed(QStringLiteral("storageCalculating")), nullptr);
    }

    // The window draws its body through a picture cut to its rounded shape; each step of the
    // Orvo + card's swing still costs the window one frame, not one for the step and one for the
    // picture.
    void theOrvoPlusSwingDrawsOneFramePerStepInItsWindow()
    {
        show(SettingsPage::orvoPlus);
        QQuickItem *gradient = nullptr;
        // The condition also stores the item, so the pointer used below is the one that was found
        // visible and at rest.
        QTRY_VERIFY((gradient = visibleNamed(QStringLiteral("plusGradient"))) && RunningSystem::settled(gradient));
        // Connected before the frames are counted, so no step in that span is missed. The signal
        // is named as text because the item is known here only as a QQuickItem.
        QSignalSpy steps(gradient, SIGNAL(glowChanged()));
        QElapsedTimer elapsed;
        elapsed.start();
        const OrvoTest::FrameWork swinging = OrvoTest::framesOver(s.window, 3000);
        // With no steps the bound below would be 2 frames and say nothing about the swing. With 50
        // steps it is 62, while a second frame for the picture at each step would make 100.
        QCOMPARE_GT(steps.size(), 0);
        // A fifth more covers a step drawn late beside the next one's timer.
        QVERIFY2(swinging.drawn <= steps.size() * 1.2 + 2,
                 qPrintable(QStringLiteral("%1 frames for %2 steps in %3 ms")
                                .arg(swinging.drawn).arg(steps.size()).arg(elapsed.elapsed())));
        show(SettingsPage::general);
    }
};

ORVO_TEST_MAIN(SettingsSceneTest)
#include "tst_settings_scene.moc"
