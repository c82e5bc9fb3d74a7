#include "App/SystemServices.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppPaths.h"
#include "Views/MenuBar/MenuBarModel.h"
#include "Apps/Settings/Shell/SettingsPages.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"
#include "Model/SystemState/SystemState.h"

#include "QmlScene.h"
#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"
#include "WavFile.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>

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

// The system's own wordings in the language shown and in English: whole entries, and each format
// with its arguments left open, so that a text composed from one counts too.
class OwnTexts
{
public:
    explicit OwnTexts(const Localization &localization)
    {
        static const QRegularExpression argument(QStringLiteral("%(?:\\d+\\$)?(?:\\.\\d+)?(?:lld|ld|d|@|f)"));
        QStringList formats;
        for (const QString &folder : {localization.bundle(), localization.resourcePath() + QStringLiteral("/en.lproj")}) {
            const QHash<QString, QString> table = StringsTable::load(folder + QStringLiteral("/Localizable.strings"));
            for (const QString &text : table) {
                m_whole.insert(text);
                const QStringList fixed = text.split(argument);
                // A format of little more than its arguments would claim any text at all; the
                // letters of its arguments ("%lld") count for nothing.
                const QString words = fixed.join(QString());
                if (fixed.size() < 2 || std::count_if(words.begin(), words.end(), [](QChar c) { return c.isLetter(); }) < 3)
                    continue;
                QStringList escaped;
                for (const QString &part : fixed)
                    escaped << QRegularExpression::escape(part);
                formats << escaped.join(QStringLiteral(".+"));
            }
        }
        m_composed.setPattern(QStringLiteral("^(?:") + formats.join(u'|') + QStringLiteral(")$"));
        m_composed.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
        m_composed.optimize();
    }

    bool contains(const QString &text) const
    {
        return !text.isEmpty() && (m_whole.contains(text) || m_composed.match(text).hasMatch());
    }

private:
    QSet<QString> m_whole;
    QRegularExpression m_composed;
};

// The items whose edge a text must stay inside: whatever clips, and the cards and panels that
// draw an edge without clipping.
bool isBound(const QQuickItem *item)
{
    static const QSet<QString> edged = {QStringLiteral("menuPanel"), QStringLiteral("panelCard"),
                                        QStringLiteral("confirmCard"), QStringLiteral("windowFrame")};
    return item->clip() || edged.contains(item->objectName());
}

// The span the text paints, in its own coordinates.
QRectF paintedSpan(const QQuickItem *text)
{
    const qreal painted = text->property("contentWidth").toReal();
    const qreal width = text->width();
    qreal x = 0;
    switch (text->property("effectiveHorizontalAlignment").toInt()) {
    case Qt::AlignRight:
        x = width - painted;
        break;
    case Qt::AlignHCenter:
        x = (width - painted) / 2;
        break;
    default:
        break;
    }
    return QRectF(x, 0, painted, text->property("contentHeight").toReal());
}

// Why a shown text does not fit where its layout put it: cut short, wider than its own box, or
// running past the edge of something that holds it; empty when it fits or is scrolled out of view.
QString misfit(QQuickItem *text, const QList<QQuickItem *> &bounds)
{
    constexpr qreal slack = 1;
    // A title that scrolls through its box shows all of itself in turn, and the box hides the rest.
    if (std::any_of(bounds.cbegin(), bounds.cend(), [](const QQuickItem *bound) { return bound->property("scrolling").toBool(); }))
        return {};
    const QRectF span = paintedSpan(text);
    QString past;
    for (QQuickItem *bound : bounds) {
        const QRectF in = text->mapRectToItem(bound, span);
        if (in.bottom() <= 0 || in.top() >= bound->height() || in.right() <= 0 || in.left() >= bound->width())
            return {};
        if (past.isEmpty() && (in.left() < -slack || in.right() > bound->width() + slack))
            past = QStringLiteral("runs past ") + (bound->objectName().isEmpty() ? QString::fromLatin1(bound->metaObject()->className()) : bound->objectName());
    }
    if (text->property("truncated").toBool())
        return QStringLiteral("cut short");
    if (span.width() > text->width() + slack)
        return QStringLiteral("wider than its box (%1 > %2)").arg(span.width()).arg(text->width());
    return past;
}

// Each shown text of the system's own under root, root included among what holds it, that does
// not fit; once each, under the first place it showed in.
void collectMisfits(QQuickItem *root, const OwnTexts &own, const QString &where, QStringList &found)
{
    const std::function<void(QQuickItem *, QList<QQuickItem *>)> visit = [&](QQuickItem *item, QList<QQuickItem *> bounds) {
        if (!item->isVisible() || item->opacity() <= 0 || item->scale() <= 0.01)
            return;
        if (isBound(item))
            bounds.append(item);
        if (item->inherits("QQuickText") && own.contains(item->property("text").toString())) {
            const QString why = misfit(item, bounds);
            const QString entry = QStringLiteral("“") + item->property("text").toString() + QStringLiteral("” ") + why;
            if (!why.isEmpty() && !std::any_of(found.cbegin(), found.cend(), [&](const QString &f) { return f.endsWith(entry); }))
                found.append(where + QStringLiteral(": ") + entry);
        }
        for (QQuickItem *child : item->childItems())
            visit(child, bounds);
    };
    visit(root, {root});
}


// The shown item of that name that has come to rest, fully drawn; null until one has.
QQuickItem *shownAtRest(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> shown = visibleNamed(root, name);
    return shown.isEmpty() || !settled(shown.constFirst()) ? nullptr : shown.constFirst();
}

// The frame of the app's window once it has grown in.
QQuickItem *appWindowFrame(RunningSystem &s, AppID app)
{
    const QString key = WindowKey::app(app).toString();
    for (QQuickItem *view : visibleNamed(s.window->contentItem(), QStringLiteral("windowFrame"))) {
        for (QQuickItem *up = view; up; up = up->parentItem()) {
            if (up->property("windowKey").toString() == key)
                return settled(view) ? view : nullptr;
        }
    }
    return nullptr;
}

MenuBarModel *barMenus(RunningSystem &s)
{
    QQuickItem *bar = s.named(QStringLiteral("menuBar"));
    return bar ? bar->property("menus").value<MenuBarModel *>() : nullptr;
}

// The menus of the bar while the app is in front: the system's, the app's own and each of its
// titled menus, then the Window menu.
QStringList barMenuNames(MenuBarModel &bar)
{
    QStringList names = {QStringLiteral("logo"), QStringLiteral("app")};
    for (const QString &title : bar.menuTitles())
        names << (title == u"Edit" ? QStringLiteral("edit") : QStringLiteral("appMenu:") + title);
    return names << QStringLiteral("window");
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


    // Every text shown in the system's window now.
    static void look(RunningSystem &s, const OwnTexts &own, const QString &where, QStringList &found)
    {
        polish(s.window->contentItem());
        collectMisfits(s.window->contentItem(), own, where, found);
    }

    // The open menu, then each of its submenus opened by the pointer resting on its row.
    static void lookThroughMenu(RunningSystem &s, QQuickItem *list, const OwnTexts &own, const QString &where, QStringList &found)
    {
        look(s, own, where, found);
        for (QQuickItem *row : visibleNamed(list, QStringLiteral("menuRow"))) {
            if (row->property("kind").toString() != u"submenu" || row->parentItem()->parentItem() != list)
                continue;
            const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
            QMouseEvent move(QEvent::MouseMove, centre, s.window->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(s.window, &move);
            QQuickItem *loader = firstNamed(list, "submenu");
            QVERIFY(loader);
            QTRY_VERIFY(list->property("openSub") == row->property("index") && loader->property("item").value<QQuickItem *>()
                        && settled(loader->property("item").value<QQuickItem *>()));
            look(s, own, where + QStringLiteral(" › ") + row->property("title").toString(), found);
        }
    }

    // Each menu of the bar with the app in front.
    static void lookThroughBarMenus(RunningSystem &s, const OwnTexts &own, const QString &app, QStringList &found)
    {
        MenuBarModel *bar = barMenus(s);
        QVERIFY(bar);
        for (const QString &menu : barMenuNames(*bar)) {
            bar->click(menu);
            QQuickItem *panel = nullptr;
            QTRY_VERIFY((panel = shownAtRest(s.named(QStringLiteral("menuBar")), QStringLiteral("menuPanel"))));
            lookThroughMenu(s, panel->parentItem(), own, app + u' ' + menu, found);
            bar->close();
            QTRY_VERIFY(visibleNamed(s.named(QStringLiteral("menuBar")), QStringLiteral("menuPanel")).isEmpty());
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A right click at the point opens a menu, looked through, then closed.
    static void lookThroughContextMenu(RunningSystem &s, QPointF point, const OwnTexts &own, const QString &where, QStringList &found)
    {
        QTest::mouseClick(s.window, Qt::RightButton, {}, point.toPoint());
        QTRY_VERIFY2(s.services.root().menus().isOpen(), qPrintable(where));
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = shownAtRest(s.window->contentItem(), QStringLiteral("menuPanel"))));
        lookThroughMenu(s, panel->parentItem(), own, where, found);
        s.services.root().menus().close();
        QTRY_VERIFY(visibleNamed(s.window->contentItem(), QStringLiteral("menuPanel")).isEmpty());
    }

    // The row of that title in whichever of the bar's menus holds it, clicked in its open dropdown.
    static void chooseBarRow(RunningSystem &s, const QString &title)
    {
        MenuBarModel *bar = barMenus(s);
        QVERIFY(bar);
        for (const QString &menu : barMenuNames(*bar)) {
            const std::unique_ptr<MenuListModel> rows(bar->menuModel(menu));
            if (!rows)
                continue;
            const QModelIndexList hit = rows->match(rows->index(0, 0), rows->roleNames().key("title", -1), title, 1, Qt::MatchExactly);
            if (!hit.isEmpty()) {
                bar->click(menu);
                QQuickItem *dropdown = nullptr;
                QTRY_VERIFY((dropdown = shownAtRest(s.named(QStringLiteral("menuBar")), QStringLiteral("dropdown"))));
                const QList<QQuickItem *> shown = visibleNamed(dropdown, QStringLiteral("menuRow"));
                const auto row = std::find_if(shown.cbegin(), shown.cend(), [&](QQuickItem *r) { return r->property("title").toString() == title; });
                QVERIFY(row != shown.cend());
                QTest::mouseClick(s.window, Qt::LeftButton, {}, centreOf(*row));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no menu of the bar holds ") + title));
    }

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
        const OwnTexts own(localization);
        SystemState &system = services.root().system();
        system.pages().setSettingsPage(SettingsPage::general);
        // Made after the language is in place, so every text is the language's.
        QmlScene scene(kScene, services.root());
        QVERIFY(scene.ready());
        QStringList cut;
        polish(scene.window->contentItem());
        collectMisfits(scene.named("controlCenter"), own, QStringLiteral("Control Center"), cut);
        for (const char *menu : {"wifiMenu", "batteryMenu"})
            collectMisfits(scene.named(menu), own, QString::fromLatin1(menu), cut);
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
            collectMisfits(settings, own, Pages::rawValue(page), cut);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(code + QStringLiteral(":\n  ") + cut.join(QStringLiteral("\n  "))));
    }

    // The windows of Files, Music, Explorer and the Text Editor with their toolbars, every menu of
    // the bar and its submenus with each of them in front, the menus of the desktop and of a file,
    // a folder and the sidebar in Files, and the dialogs, panels, sheets and windows their commands
    // open, each once its content has come.
    void appSurfacesFit_data() { ownTextsFitTheirBoxes_data(); }

    void appSurfacesFit()
    {
        QFETCH(QString, code);
        const QString documents = AppPaths::documents().toLocalFile();
        QVERIFY(QDir().mkpath(documents));
        for (const char *name : {"Budget 2026.csv", "Meeting Agenda.md", "Letter to Anna.rtf"}) {
            QFile file(documents + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("text\n");
        }
        // Two items in the Trash, for the question emptying it asks.
        const QString trash = AppPaths::trashFolder().toLocalFile();
        QVERIFY(QDir().mkpath(trash));
        for (const char *name : {"Old Draft.txt", "Notes.txt"}) {
            QFile file(trash + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        RunningSystem s(QVariantMap{{QStringLiteral("AppleLanguages"), QStringList{code}}});
        QVERIFY(s.start());
        QCOMPARE(s.services.root().localization().code(), code);
        const OwnTexts own(s.services.root().localization());
        QStringList found;

        s.system().windows().goHome();
        lookThroughContextMenu(s, QPointF(420, 240), own, QStringLiteral("desktop menu"), found);
        if (QTest::currentTestFailed())
            return;
        s.services.root().files().goTo(AppPaths::documents());
        for (const AppID app : {AppID::files, AppID::music, AppID::explorer, AppID::textEdit}) {
            s.system().windows().open(app);
            s.system().windows().focus(WindowKey::app(app));
            QTRY_VERIFY(appWindowFrame(s, app));
            const QString name = AppIDs::rawValue(app);
            look(s, own, name, found);
            lookThroughBarMenus(s, own, name, found);
            if (QTest::currentTestFailed())
                return;
        }

        s.system().windows().focus(WindowKey::app(AppID::files));
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = shownAtRest(s.window->contentItem(), QStringLiteral("filesIconCell"))));
        lookThroughContextMenu(s, centreOf(cell), own, QStringLiteral("files item menu"), found);
        QQuickItem *content = s.named(QStringLiteral("filesContentArea"));
        lookThroughContextMenu(s, content->mapToScene(QPointF(content->width() - 20, content->height() - 20)), own,
                               QStringLiteral("files folder menu"), found);
        QQuickItem *sidebarRow = nullptr;
        QTRY_VERIFY((sidebarRow = shownAtRest(s.window->contentItem(), QStringLiteral("sidebarRow"))));
        lookThroughContextMenu(s, centreOf(sidebarRow), own, QStringLiteral("files sidebar menu"), found);
        if (QTest::currentTestFailed())
            return;

        // Each dialog, panel, sheet or window a command opens, and what it shows once at rest.
        FilesModel &files = s.services.root().files();
        const QUrl budget = QUrl::fromLocalFile(documents + QStringLiteral("/Budget 2026.csv"));
        const auto selectBudget = [&] { files.setSelection({budget}); };
        QObject *explorer = s.named(QStringLiteral("explorerApp"))->findChild<QObject *>(QStringLiteral("explorerWindow"));
        QVERIFY(explorer);
        QObject *explorerPanels = explorer->property("panels").value<QObject *>();
        struct Opened
        {
            AppID app;
            QString where;
            std::function<void()> open;
            QString shows;
            // What it shows once its content has come, when that comes later.
            std::function<bool()> filled = {};
            std::function<void()> close = {};
            // Its further states, each looked at in turn.
            std::function<void(const QString &where)> lookFurther = {};
        };
        const QTemporaryDir songs;
        const auto row = [&](const QString &title) { return [&s, title] { chooseBarRow(s, title); }; };
        const QList<Opened> opened = {
            {AppID::music, QStringLiteral("Add Music…"), row(QStringLiteral("Add Music…")), QStringLiteral("filePanelCancel")},
            {AppID::textEdit, QStringLiteral("Open…"), row(QStringLiteral("Open…")), QStringLiteral("filePanelCancel")},
            // Saving the untitled document asks where; the bar's row is "Save" whatever the document.
            {AppID::textEdit, QStringLiteral("Save…"), row(QStringLiteral("Save")), QStringLiteral("filePanelSaveName")},
            {AppID::files, QStringLiteral("Get Info"), [&] { selectBudget(); chooseBarRow(s, QStringLiteral("Get Info")); },
             QStringLiteral("infoPanel"),
             [&] {
                 const QQuickItem *panel = s.named(QStringLiteral("infoPanel"))->parentItem();
                 return panel->property("factsRead").toBool() && !panel->property("calculating").toBool();
             },
             [&] { files.view().setInfo(std::nullopt); }},
            {AppID::files, QStringLiteral("Quick Look"), [&] { selectBudget(); chooseBarRow(s, QStringLiteral("Quick Look")); },
             QStringLiteral("previewPanel"), [&] { return !visibleNamed(s.window->contentItem(), QStringLiteral("peekText")).isEmpty(); },
             [&] { files.view().setPreview(std::nullopt); }},
            {AppID::files, QStringLiteral("Empty Trash…"), [&] { s.services.root().fileOperations().requestEmptyTrash(); },
             QStringLiteral("confirmCard")},
            {AppID::explorer, QStringLiteral("Explorer Settings…"), row(QStringLiteral("Explorer Settings…")),
             QStringLiteral("explorerSettingsWindow"), {}, [&] { s.system().windows().close(WindowKey::explorerSettings()); },
             [&](const QString &where) {
                 QQuickItem *window = s.named(QStringLiteral("explorerSettingsWindow"));
                 for (const char *pane : {"tabs", "search", "privacy", "advanced"}) {
                     window->setProperty("pane", QString::fromLatin1(pane));
                     look(s, own, where + QStringLiteral(" › ") + QLatin1String(pane), found);
                 }
             }},
            // With a visit of today's, the panel shows its day's heading over a row.
            {AppID::explorer, QStringLiteral("History"), [&] {
                 BrowserHistory &history = s.services.root().browser()->history();
                 QTRY_VERIFY(history.isLoaded());
                 history.record(QUrl(QStringLiteral("https://example.com/")), QStringLiteral("Example"));
                 explorerPanels->setProperty("showHistory", true);
             },
             QStringLiteral("historyPanel"), [&] { return !visibleNamed(s.window->contentItem(), QStringLiteral("historyRow")).isEmpty(); },
             [&] { explorerPanels->setProperty("showHistory", false); }},
            {AppID::explorer, QStringLiteral("Downloads"), [&] { explorerPanels->setProperty("showDownloads", true); },
             QStringLiteral("downloadsPanel"), {}, [&] { explorerPanels->setProperty("showDownloads", false); }},
            {AppID::music, QStringLiteral("Song Info…"), [&] {
                 Track song;
                 song.id = QStringLiteral("evening");
                 song.title = QStringLiteral("Evening Tide");
                 song.artist = QStringLiteral("Mira Sol");
                 song.path = songs.filePath(QStringLiteral("evening.wav"));
                 QVERIFY(writeWav(song.path, 48000, 2, std::vector<float>(48000 * 2, 0.1f)));
                 s.services.root().music().player().cue(song, 0);
                 QTRY_VERIFY(s.services.root().music().player().hasTrack());
                 s.system().pages().setMusicPage(MusicPage::nowPlaying);
                 // The page opens the panel the menu asks for only once it stands.
                 QTRY_VERIFY(shownAtRest(s.window->contentItem(), QStringLiteral("nowPlaying")));
                 MenuItems menu = s.services.root().music().nowPlaying().songMenu(&s.system().pages(), &s.services.root().folderPicker());
                 for (const MenuItem &item : menu.items) {
                     if (item.title == u"Song Info…")
                         item.action();
                 }
             }, QStringLiteral("songInfoCard"),
             // The lookup has ended, with details or without.
             [&] {
                 QQuickItem *card = s.named(QStringLiteral("songInfoCard"));
                 return !visibleNamed(card, QStringLiteral("songInfoMessage")).isEmpty()
                        || !visibleNamed(card, QStringLiteral("songInfoValue")).isEmpty();
             },
             [&] { s.named(QStringLiteral("nowPlaying"))->setProperty("showInfo", false); }},
        };
        for (const Opened &dialog : opened) {
            s.system().windows().focus(WindowKey::app(dialog.app));
            dialog.open();
            if (QTest::currentTestFailed())
                return;
            QQuickItem *shown = nullptr;
            QTRY_VERIFY2((shown = shownAtRest(s.window->contentItem(), dialog.shows)), qPrintable(dialog.where));
            if (dialog.filled)
                QTRY_VERIFY2(dialog.filled(), qPrintable(dialog.where));
            look(s, own, dialog.where, found);
            if (dialog.lookFurther)
                dialog.lookFurther(dialog.where);
            if (dialog.close)
                dialog.close();
            if (s.services.root().confirm().hasRequest())
                s.services.root().confirm().answer(false);
            s.services.root().panels().close();
            s.services.root().folderPicker().cancel();
            QTRY_VERIFY2(visibleNamed(s.window->contentItem(), dialog.shows).isEmpty(), qPrintable(dialog.where));
        }
        // The question a change of languages asks.
        s.system().preferences().setLanguages({code, QStringLiteral("en")});
        s.system().preferences().askToRestartForLanguages();
        QTRY_VERIFY(shownAtRest(s.window->contentItem(), QStringLiteral("confirmCard")));
        look(s, own, QStringLiteral("restart question"), found);
        s.services.root().confirm().answer(false);
        QTRY_VERIFY(visibleNamed(s.window->contentItem(), QStringLiteral("confirmCard")).isEmpty());
        for (const AppID app : {AppID::files, AppID::music, AppID::explorer, AppID::textEdit}) {
            s.services.root().panels().presentAbout(app);
            QTRY_VERIFY(shownAtRest(s.window->contentItem(), QStringLiteral("panelCard")));
            look(s, own, QStringLiteral("about ") + AppIDs::rawValue(app), found);
            s.services.root().panels().close();
            QTRY_VERIFY(visibleNamed(s.window->contentItem(), QStringLiteral("panelCard")).isEmpty());
        }
        QVERIFY2(found.isEmpty(), qPrintable(code + QStringLiteral(":\n  ") + found.join(QStringLiteral("\n  "))));
    }
};

ORVO_TEST_MAIN(TextFitSceneTest)
#include "tst_textfit_scene.moc"
