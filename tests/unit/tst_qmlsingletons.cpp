#include "Model/Files/FilesModel.h"
#include "Model/Hardware/BatteryMonitor.h"
#include "Model/Hardware/NetworkMonitor.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>

// QML must reach the very instances the C++ side uses: a singleton that QML builds for itself
// would show a second, unconnected model.
class QmlSingletonsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qmlSeesTheSharedInstances_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QObject *>("shared");
        QTest::newRow("SystemState") << "SystemState" << static_cast<QObject *>(SystemState::create(nullptr, nullptr));
        QTest::newRow("FilesModel") << "FilesModel" << static_cast<QObject *>(&FilesModel::shared());
        QTest::newRow("BatteryMonitor") << "BatteryMonitor" << static_cast<QObject *>(&BatteryMonitor::shared());
        QTest::newRow("NetworkMonitor") << "NetworkMonitor" << static_cast<QObject *>(&NetworkMonitor::shared());
        QTest::newRow("WorkScheduler") << "WorkScheduler" << static_cast<QObject *>(&WorkScheduler::shared());
        QTest::newRow("TagStore") << "TagStore" << static_cast<QObject *>(&TagStore::shared());
        QTest::newRow("ConfirmCenter") << "ConfirmCenter" << static_cast<QObject *>(&ConfirmCenter::shared());
    }

    void qmlSeesTheSharedInstances()
    {
        QFETCH(QString, name);
        QFETCH(QObject *, shared);
        QQmlEngine engine;
        engine.addImportPath("qrc:/");
        QQmlComponent component(&engine);
        component.setData(QString("import QtQml\nimport OrvoOS\nQtObject { property QtObject target: %1 }").arg(name).toUtf8(),
                          QUrl("qrc:/singletons.qml"));
        std::unique_ptr<QObject> holder(component.create());
        QVERIFY2(holder, qPrintable(component.errorString()));
        QCOMPARE(holder->property("target").value<QObject *>(), shared);
    }
};

ORVO_TEST_MAIN(QmlSingletonsTest)
#include "tst_qmlsingletons.moc"
