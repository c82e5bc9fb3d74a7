/*
 * Tests a directory of services kept by type, attached to a QQmlEngine and reached from objects
 * that live in that engine. A lookup gives null for an object without an engine, for an engine
 * without a directory and for a service that does not exist yet or any more. Asking for a type
 * that was not published ends the process, so that test starts this same program again as a child,
 * which main() sends down a path of its own.
 */
#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QProcess>
#include <QQmlEngine>
#include <QTimer>

#include <memory>

namespace {

// Set in the child the test below starts to ask for a type nobody published.
constexpr char kAskUnpublished[] = "ORVO_ASK_UNPUBLISHED";

// An object as QML would have made it in the engine.
std::unique_ptr<QObject> madeIn(QQmlEngine &engine)
{
    auto object = std::make_unique<QObject>();
    // The root context ties the object to the engine; a bare QObject has no engine to find the
    // directory through.
    QQmlEngine::setContextForObject(object.get(), engine.rootContext());
    return object;
}

} // namespace

class EngineServicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nullWithoutEngineOrDirectory()
    {
        QObject lone;
        QCOMPARE(engineService<Clock>(&lone), nullptr);

        QQmlEngine bare;
        const std::unique_ptr<QObject> object = madeIn(bare);
        QCOMPARE(engineService<Clock>(object.get()), nullptr);
    }

    void servesWhatWasPublishedUnderItsType()
    {
        ManualClock clock;
        EngineServices services;
        services.publish<Clock>(&clock);
        QQmlEngine engine;
        services.attachTo(engine);
        const std::unique_ptr<QObject> object = madeIn(engine);
        QCOMPARE(engineService<Clock>(object.get()), &clock);
        QCOMPARE(EngineServices::of(&engine), &services);
    }

    // As the browser's: known before it exists, found once it does, gone once it is destroyed.
    void aServiceMadeLaterIsFoundOnceItExists()
    {
        EngineServices services;
        // Publishing null makes the type known, so a lookup answers null instead of ending the
        // process.
        services.publish<QTimer>(nullptr);
        QQmlEngine engine;
        services.attachTo(engine);
        const std::unique_ptr<QObject> object = madeIn(engine);
        EngineService<QTimer> timer;
        QCOMPARE(timer.of(object.get()), nullptr);

        auto made = std::make_unique<QTimer>();
        services.publish(made.get());
        QCOMPARE(timer.of(object.get()), made.get());
        made.reset();
        QCOMPARE(engineService<QTimer>(object.get()), nullptr);
    }

    void anUnpublishedTypeEndsTheProcessNamingIt()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kAskUnpublished), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(output.contains(QStringLiteral("no QTimer")), qPrintable(output));
    }
};

int main(int argc, char **argv)
{
    // Comes before the test run, or the child would run the tests and start a further child.
    // Reaching return 0 would be a normal exit, which the parent does not accept.
    if (qEnvironmentVariableIsSet(kAskUnpublished)) {
        ManualClock clock;
        EngineServices services;
        services.publish<Clock>(&clock);
        services.service<QTimer>();
        return 0;
    }
    return OrvoTest::run<EngineServicesTest>(argc, argv);
}

#include "tst_engineservices.moc"
