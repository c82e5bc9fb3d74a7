#include "App/Startup.h"

#include "App/BrowserStartup.h"
#include "App/HostCommands.h"
#include "App/QmlModule.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/WorkScheduler/IdleThreads.h"
#include "Kit/TextInput/FocusRelease.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Platform/AppLifecycle.h"
#include "Platform/HostFs.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <QWindow>

namespace {

// The system's shortcuts work wherever the focus is, as the host's own menu commands would; F10
// shows them in the host menu.
void mountHostCommands(SystemServices &services, QWindow *window)
{
    if (!window)
        return;
    auto *commands = new HostCommands(services.system(), services.browser() ? services.browser()->mainModel() : nullptr, window);
    // Ctrl+W in an Explorer window closes its selected tab while it has another one.
    commands->setTabCloser([](ExplorerModel *model) {
        if (model->tabCount() < 2)
            return false;
        model->close(model->selectedTab());
        return true;
    });
    FilesModel &files = services.files();
    commands->setHandler(HostCommands::Action::filesAsIcons,
                         [&files] { files.view().setViewMode(FilesViewState::ViewMode::icons); });
    commands->setHandler(HostCommands::Action::filesAsList,
                         [&files] { files.view().setViewMode(FilesViewState::ViewMode::list); });
    using Action = HostCommands::Action;
    EditCommands &edit = services.edit();
    const QList<std::pair<Action, void (EditCommands::*)()>> editRows = {
        {Action::cut, &EditCommands::cut},
        {Action::copy, &EditCommands::copy},
        {Action::paste, &EditCommands::paste},
        {Action::pasteMove, &EditCommands::pasteMove},
        {Action::selectAll, &EditCommands::selectAll},
        {Action::moveToTrash, &EditCommands::trashSelection},
        {Action::duplicate, &EditCommands::duplicate},
        {Action::makeAlias, &EditCommands::makeAlias},
    };
    for (const auto &[action, run] : editRows)
        commands->setHandler(action, [&edit, run = run] { (edit.*run)(); });
    ClipboardHistory &clipboard = services.clipboard();
    commands->setHandler(Action::showClipboard, [&clipboard] { clipboard.setPanelOpen(!clipboard.panelOpen()); });
    AppLifecycle &lifecycle = services.lifecycle();
    commands->setHandler(HostCommands::Action::quit, [&lifecycle] { lifecycle.quitAsked(); });
    commands->mountShortcuts(window);
    window->setProperty("hostCommands", QVariant::fromValue(commands));
}

} // namespace

bool startSystem(SystemServices &services, QQmlApplicationEngine &engine, ChromiumRuntime *webEngine)
{
    // The system's own typeface, whatever the host's desktop uses.
    QGuiApplication::setFont(QFont(QStringLiteral("Inter")));
    // Text keeps greyscale edges: subpixel edges fringe with colour wherever text is drawn into a
    // layer, as pressed buttons are. Read when the first window's scene graph starts.
    qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
    // File and symbol icons come from the freedesktop theme even where the host sets none.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    addOrvoImportPath(engine);
    services.attach(engine);
    AppLifecycle &lifecycle = services.lifecycle();
    lifecycle.installSignalHandlers();
    lifecycle.didFinishLaunching();
    endIdleThreadsSoon(*QThreadPool::globalInstance());
    // Half-made copies and archives a run that was cut short left beside their targets.
    QThreadPool::globalInstance()->start([] { HostFs::removeLeftoverPartials(); });
    if (!webEngine) {
        static ChromiumRuntime none(ChromiumRuntime::Options{});
        webEngine = &none;
    }
    services.startBrowser(*webEngine);
    // A click outside the field being edited ends its editing.
    FocusRelease::install(*QCoreApplication::instance());
    engine.load(QUrl(QStringLiteral("qrc:/OrvoOS/App/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    mountHostCommands(services, qobject_cast<QWindow *>(engine.rootObjects().constFirst()));
    return true;
}

void releaseFocusBeforeTeardown()
{
    for (QWindow *window : QGuiApplication::allWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (!quick || !quick->contentItem())
            continue;
        QList<QQuickItem *> items{quick->contentItem()};
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            if (item->hasFocus())
                item->setFocus(false);
            items += item->childItems();
        }
    }
}
