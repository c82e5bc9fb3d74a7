/*
 * Drives the browser settings window with mouse clicks on a desktop scene, then checks the outcome
 * in the preference objects, the stored defaults and the texts on screen. Before each test init
 * builds the engine runtime, the services, the browser and the scene, in that order, and cleanup
 * takes them down again with the scene first. Tests of the window start with openSettings, change
 * pane with showPane and look items up by name through shown. A polling check stands where an
 * animation or a later update may lie between an action and its effect; a plain check demands that
 * the effect is there at once.
 */
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/SystemState/SystemState.h"
#include "Kit/Glass/Materials.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

using namespace SceneQuery;

namespace {

// The desktop's window layer with the menu overlay above it, at the desktop's own size.
const char *kDesktop = R"(
import QtQuick
import OrvoOS

Window {
    width: 1280; height: 774
    visible: true

    WindowLayer { anchors.fill: parent }
    ContextMenuOverlay { anchors.fill: parent; z: 30 }
}
)";

using SceneQuery::centreOf;

// Fully opaque, as are all the items it lies in: no fade still running.
bool opaque(const QQuickItem *item)
{
    // An item's own opacity says nothing about its parents: a child at 1.0 inside a parent at 0.5
    // is still drawn half transparent. Hence the walk up to the root.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() != 1.0)
            return false;
    }
    // A null item also ends up here and counts as opaque, so the caller has to make sure that the
    // item exists.
    return true;
}

} // namespace

// Qt Test runs init and cleanup around each data row too, so the four languages below get four
// fresh scenes. The profiles directory is a plain member and is shared by all tests of a run.
class BrowserSettingsSceneTest : public QObject
{
    Q_OBJECT

    // Explorer's services over the fake engine; declared first, so that they go last.
    QTemporaryDir profiles;
    std::unique_ptr<ChromiumRuntime> runtime;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<QmlScene> scene;

    // Valid only between init and cleanup, as services is empty outside them.
    SystemServices &root() { return services->root(); }
    BrowserPrefs &prefs() { return root().browser()->prefs(); }
    // Gives null when no visible item has that name, so it serves as a visibility test as well.
    // Each call searches anew, which lets the polling checks notice an item that appears later.
    QQuickItem *shown(const char *name) { return visibleNamed(scene->window->contentItem(), name).value(0); }
    // An absent item reads as an empty string, so a polling comparison can begin before the item
    // exists.
    QString text(const char *name) { return shown(name) ? shown(name)->property("text").toString() : QString(); }

    void click(QQuickItem *item)
    {
        // A null item fails the test here, but the check returns from this helper only; the
        // calling test runs on to its next statement.
        QVERIFY(item);
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(item));
    }

    // The shown menu row of that title.
    QQuickItem *menuRow(const QString &title)
    {
        return visibleNamedText(scene->window->contentItem(), "rowTitle", title);
    }

    // Picks the row of a picker's menu and waits until the menu has faded away.
    void choose(const QString &title)
    {
        QTRY_VERIFY(menuRow(title));
        click(menuRow(title));
        // Row titles still on screen would belong to the closing menu, which lies above the window
        // and could meet the next click.
        QTRY_VERIFY(visibleNamed(scene->window->contentItem(), "rowTitle").isEmpty());
    }

    // Opens the settings window through the window table and waits until it has grown in.
    void openSettings()
    {
        root().system().windows().openExplorerSettings();
        QTRY_VERIFY(shown("explorerSettingsWindow"));
        // Grown out of the Dock to its full size and opacity.
        QQuickItem *view = shown("explorerSettingsWindow");
        // Mapping to the scene takes scaling into account, which width() and height() leave out:
        // at half scale this rectangle measures 360 by 250, not 720 by 500.
        QTRY_COMPARE(view->mapRectToScene(QRectF(0, 0, view->width(), view->height())).size(), QSizeF(720, 500));
        QTRY_VERIFY(opaque(view));
        polish(scene->window->contentItem());
    }

    void showPane(const char *button, const QString &title)
    {
        click(shown(button));
        // The title must be the one in the current language. Its change shows that the new pane is
        // in place before anything in it is looked up.
        QTRY_COMPARE(text("settingsPaneTitle"), title);
        polish(scene->window->contentItem());
    }

private Q_SLOTS:
    void init()
    {
        runtime = std::make_unique<ChromiumRuntime>(
            ChromiumRuntime::Options{QString(), QStringLiteral(ORVO_FAKE_FRAMEWORKS), QByteArray()});
        // Set before startBrowser is handed the runtime. The engine's profile goes into the
        // temporary directory, away from the user's own data.
        runtime->setStartParameters(profiles.filePath(QStringLiteral("Chromium")), [] { return QStringList{"en"}; });
        services = std::make_unique<TestServices>();
        root().startBrowser(*runtime);
        // The same size as the Window in kDesktop; the two have to change together.
        root().system().windows().desktopSizeChanged(QSizeF(1280, 774));
        scene = std::make_unique<QmlScene>(kDesktop, root());
        QVERIFY(scene->ready());
    }

    void cleanup()
    {
        scene.reset();
        // Objects given to deleteLater would otherwise wait for the event loop and could outlive
        // the services they use. They are deleted here, while the services still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        services.reset();
        // Last, because the browser inside the services was started with a reference to this
        // runtime.
        runtime.reset();
    }

    void opensOnGeneralAndSwitchesPanesWithAClick()
    {
        openSettings();
        QCOMPARE(text("settingsPaneTitle"), QStringLiteral("General"));
        QVERIFY(shown("newWindowsPicker"));
        const QList<QQuickItem *> buttons = visibleNamed(scene->window->contentItem(), "paneButtonTitle");
        QCOMPARE(texts(buttons), QStringList({"General", "Tabs", "Search", "Privacy", "Advanced"}));

        showPane("paneButton.privacy", QStringLiteral("Privacy"));
        QVERIFY(shown("blockPopupsCheckbox"));
        QVERIFY(!shown("newWindowsPicker"));
        // The chosen pane's button sits on the stronger ground; one under the pointer on a fainter one.
        const auto ground = [&](const char *button) {
            return visibleNamed(shown(button), "paneButtonBackground").value(0)->property("color").value<QColor>();
        };
        // The click in showPane left the pointer on the Privacy button. Moving it to Tabs
        // separates the hovered button from the chosen one.
        QTest::mouseMove(scene->window.get(), centreOf(shown("paneButton.tabs")));
        QTRY_COMPARE(ground("paneButton.tabs"), Materials::primary(false, 0.05));
        QCOMPARE(ground("paneButton.privacy"), Materials::primary(false, 0.1));
        // General was the chosen pane at first, so this also shows that a button loses its ground
        // when another pane is picked.
        QCOMPARE(ground("paneButton.general"), Materials::primary(false, 0));
    }

    // A translated title wider than the button widens it; English keeps the buttons' own size.
    void paneTitlesStayApartInEveryLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("German") << QStringLiteral("de");
        QTest::newRow("Japanese") << QStringLiteral("ja");
        QTest::newRow("Russian, the longest titles") << QStringLiteral("ru");
    }

    void paneTitlesStayApartInEveryLanguage()
    {
        QFETCH(QString, language);
        // Applied before the window opens, so the titles are laid out in this language from the
        // start.
        root().localization().apply({language});
        openSettings();
        const QList<QQuickItem *> titles = visibleNamed(scene->window->contentItem(), "paneButtonTitle");
        QCOMPARE(titles.size(), 5);
        QRectF previous;
        for (QQuickItem *title : titles) {
            // Relies on the title lying exactly two levels below its button; another level of
            // nesting in the button would make this measure the wrong item.
            const QQuickItem *button = title->parentItem()->parentItem();
            const QRectF frame = button->mapRectToScene(button->boundingRect());
            const QRectF label = title->mapRectToScene(title->boundingRect());
            QVERIFY2(frame.contains(label), qPrintable(title->property("text").toString()));
            // The first button has no neighbour, which the null rectangle stands for. Touching is
            // allowed: a button from 100 to 161 may be followed by one that starts at 161.
            QVERIFY2(previous.isNull() || previous.right() <= frame.left(), qPrintable(title->property("text").toString()));
            if (language == u"en")
                QCOMPARE(frame.size(), QSizeF(61, 44));
            previous = frame;
        }
        const QQuickItem *bar = shown("settingsPaneBar");
        QVERIFY(bar->mapRectToScene(bar->boundingRect()).right() <= shown("explorerSettingsWindow")->mapRectToScene(
                    shown("explorerSettingsWindow")->boundingRect()).right());
    }

    // A failed load says what happened in the interface's language; the engine's own message, only
    // ever in English, stands beneath as it is.
    void theErrorPageSpeaksTheLanguageAndKeepsTheEnginesMessage()
    {
        root().localization().apply({QStringLiteral("de")});
        // The page is made on its own, without the settings window, and gets its message directly,
        // so no load has to fail for this test.
        const auto page = services->make<QQuickItem>(
            R"(ExplorerErrorPage { width: 500; height: 400; shown: true; message: "net::ERR_NAME_NOT_RESOLVED" })");
        QVERIFY(page);
        QCOMPARE(texts(visibleNamed(page.get(), "explorerErrorReason")),
                 QStringList{"Die Seite konnte nicht geladen werden. Prüfen Sie die Adresse oder versuchen Sie es später erneut."});
        QCOMPARE(texts(visibleNamed(page.get(), "explorerErrorMessage")), QStringList{"net::ERR_NAME_NOT_RESOLVED"});
    }

    void controlsWriteTheirPreferencesAtOnce()
    {
        openSettings();
        showPane("paneButton.search", QStringLiteral("Search"));
        click(shown("searchEnginePicker"));
        choose(QStringLiteral("DuckDuckGo"));
        QTRY_COMPARE(prefs().search()->searchEngineRaw(), QStringLiteral("duckDuckGo"));
        // Checked without waiting: once the preference reads the new engine, the stored default
        // must hold it too.
        QCOMPARE(root().defaults().stringValue(QStringLiteral("browser.engine")), QStringLiteral("duckDuckGo"));
        QTRY_COMPARE(texts(visibleNamed(shown("searchEnginePicker"), "pickerTitle")), QStringList{"DuckDuckGo"});

        showPane("paneButton.tabs", QStringLiteral("Tabs"));
        click(shown("appendNewTabsCheckbox"));
        // A checkbox has no menu to wait for, so its preference must have changed by the time the
        // click returns.
        QVERIFY(prefs().tabs()->appendNewTabs());
        QCOMPARE(root().defaults().boolValue(QStringLiteral("browser.appendNewTabs")), true);

        showPane("paneButton.advanced", QStringLiteral("Advanced"));
        click(shown("defaultZoomPicker"));
        choose(QStringLiteral("125%"));
        // The menu shows a percentage while the preference holds a factor: 125% becomes 1.25.
        QTRY_COMPARE(prefs().defaultZoom(), 1.25);
    }

    void theDownloadFolderIsChosenInTheFilePanel()
    {
        // The panel is sent to this folder below, so it has to exist. mkpath also succeeds when it
        // is already there.
        QVERIFY(QDir().mkpath(AppPaths::music().toLocalFile()));
        openSettings();
        QCOMPARE(text("downloadFolderName"), QStringLiteral("Downloads"));

        click(shown("downloadFolderButton"));
        FolderPickerCenter &picker = root().folderPicker();
        QTRY_VERIFY(picker.panel());
        QTRY_VERIFY(shown("filePanelDefault"));
        // The first listing has to finish before go, so that the wait after it is for the Music
        // folder.
        QTRY_VERIFY(!picker.panel()->loading());
        picker.panel()->go(AppPaths::music());
        QTRY_VERIFY(!picker.panel()->loading());
        polish(scene->window->contentItem());
        click(shown("filePanelDefault"));
        // The preference holds the short form "Music", not the full path that was given to go.
        QTRY_COMPARE(prefs().downloadFolder(), QStringLiteral("Music"));
        QTRY_COMPARE(text("downloadFolderName"), QStringLiteral("Music"));
    }

    void privacyClearsHistoryAndWebsiteData()
    {
        BrowserServices &browser = *root().browser();
        // The stored history has to be in before the visit is recorded, so that the load cannot
        // interfere with the count checked below.
        browser.history().waitUntilLoaded();
        browser.history().record(QUrl(QStringLiteral("https://example.org/")), QStringLiteral("Example"));
        openSettings();
        showPane("paneButton.privacy", QStringLiteral("Privacy"));
        QVERIFY(!shown("clearOutcome"));

        click(shown("clearWebsiteDataButton"));
        // History is emptied within the click itself, whereas the outcome text below is waited
        // for.
        QCOMPARE(browser.history().count(), 0);
        QTRY_COMPARE(text("clearOutcomeText"), QStringLiteral("Cleared"));
        QCOMPARE(shown("clearWebsiteDataButton")->property("title").toString(),
                 QStringLiteral("Clear History and Website Data…"));

        // The pane shown anew starts without the outcome.
        showPane("paneButton.general", QStringLiteral("General"));
        showPane("paneButton.privacy", QStringLiteral("Privacy"));
        QVERIFY(!shown("clearOutcome"));
    }
};

ORVO_TEST_MAIN(BrowserSettingsSceneTest)
#include "tst_browsersettings_scene.moc"
