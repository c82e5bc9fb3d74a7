/*
 * Checks that a singleton named in QML is the same object that the C++ root behind that engine
 * holds. A table maps QML names to getters on SystemServices; for each name a tiny QML document is
 * built in two engines with separate roots, and the object it sees is compared with the getter's.
 * The browser has a test of its own, because it doesn't exist until it is started.
 */
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Kit/Controls/NoWindowDragAreas.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Search/SearchResultsModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Weather/WeatherModel.h"
#include "Model/Wifi/WifiManager.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Model/Windows/PanelCenter.h"
#include "Platform/AppLifecycle.h"
#include "Views/Dock/DockState.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>

#include <functional>

namespace {

using Service = std::function<QObject *(SystemServices &)>;

// The instance a singleton of that name must be, in a root.
const QHash<QString, Service> &services()
{
    // The keys also supply the test rows, so a singleton added here is tested without further
    // work. Each lambda returns a pointer to its own class, which std::function converts to
    // QObject *; that needs the full class definition, hence the many includes above.
    static const QHash<QString, Service> table{
        {"SystemState", [](SystemServices &root) { return &root.system(); }},
        {"FilesModel", [](SystemServices &root) { return &root.files(); }},
        {"TagStore", [](SystemServices &root) { return &root.tags(); }},
        {"ConfirmCenter", [](SystemServices &root) { return &root.confirm(); }},
        {"ContextMenuCenter", [](SystemServices &root) { return &root.menus(); }},
        {"BatteryMonitor", [](SystemServices &root) { return &root.battery(); }},
        {"NetworkMonitor", [](SystemServices &root) { return &root.network(); }},
        {"WorkScheduler", [](SystemServices &root) { return &root.scheduler(); }},
        {"AppLifecycle", [](SystemServices &root) { return &root.lifecycle(); }},
        {"DockState", [](SystemServices &root) { return &root.dock(); }},
        {"Clock", [](SystemServices &root) { return &root.clock(); }},
        {"FilesView", [](SystemServices &root) { return &root.filesView(); }},
        {"FileOperations", [](SystemServices &root) { return &root.fileOperations(); }},
        {"DesktopFolder", [](SystemServices &root) { return &root.desktop(); }},
        {"ClipboardHistory", [](SystemServices &root) { return &root.clipboard(); }},
        {"WeatherModel", [](SystemServices &root) { return &root.weather(); }},
        {"EditCommands", [](SystemServices &root) { return &root.edit(); }},
        {"FolderPickerCenter", [](SystemServices &root) { return &root.folderPicker(); }},
        {"NoWindowDragAreas", [](SystemServices &root) { return &root.noWindowDragAreas(); }},
        {"PanelCenter", [](SystemServices &root) { return &root.panels(); }},
        {"WifiManager", [](SystemServices &root) { return &root.wifi(); }},
        {"SearchResults", [](SystemServices &root) { return &root.search(); }},
    };
    return table;
}

// Reads the singleton the way QML code would: a throwaway object binds its property to the name,
// and C++ reads the property back. The holder is deleted on return, but the property only refers
// to its target, so the pointer outlives it. A name that doesn't resolve prints the QML error and
// gives null, which then fails the caller's comparison.
QObject *singleton(QQmlEngine &engine, const QString &name)
{
    QQmlComponent component(&engine);
    component.setData(QString("import QtQml\nimport OrvoOS\nQtObject { property QtObject target: %1 }").arg(name).toUtf8(),
                      QUrl("qrc:/singletons.qml"));
    std::unique_ptr<QObject> holder(component.create());
    if (!holder)
        qWarning() << component.errorString();
    return holder ? holder->property("target").value<QObject *>() : nullptr;
}

} // namespace

// QML must reach the very instances the C++ side uses, those of the root attached to its engine: a
// singleton that QML builds for itself, or one process-wide instance, would show a second,
// unconnected model.
class QmlSingletonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachEngineSeesItsRootsInstances_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : services().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void eachEngineSeesItsRootsInstances()
    {
        QFETCH(QString, name);
        // Both roots live at the same time, so an instance shared by the whole process can't match
        // the two of them.
        TestServices first;
        TestServices second;
        QObject *seenByFirst = singleton(first.engine(), name);
        QObject *seenBySecond = singleton(second.engine(), name);
        QCOMPARE(seenByFirst, services()[name](first.root()));
        QCOMPARE(seenBySecond, services()[name](second.root()));
        // Catches what the comparisons above would let through: two roots whose getters return one
        // shared object.
        QVERIFY(seenByFirst != seenBySecond);
    }

    // The browser starts after the engines are attached, as in the program.
    void theBrowserIsReachedOnceItStarts()
    {
        // Declared before the services so that it is destroyed after them, since the browser is
        // started with a reference to it.
        ChromiumRuntime noEngine(ChromiumRuntime::Options{});
        TestServices services;
        // A plain object tied to the engine before the browser exists. The lookup gives null now
        // and the browser later, without adopting the object again, so the answer must be found at
        // each call and not fixed at adoption.
        QObject made;
        services.adopt(&made);
        QCOMPARE(engineService<BrowserServices>(&made), nullptr);
        services.root().startBrowser(noEngine);
        QVERIFY(services.root().browser());
        QCOMPARE(engineService<BrowserServices>(&made), services.root().browser());
        // QCOMPARE needs both sides to have one type, hence the cast to QObject *.
        QCOMPARE(singleton(services.engine(), "Browser"), static_cast<QObject *>(services.root().browser()));
    }
};

ORVO_TEST_MAIN(QmlSingletonsTest)
#include "tst_qmlsingletons.moc"
