#pragma once

#include "CChromium/ChromiumRuntime.h"
#include "TestMain.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

namespace OrvoTest {

// Runs a test object that drives the real engine. The engine prepares itself before the
// application object exists, as the program does; ORVO_ENGINE_FRAMEWORKS names the build's engine.
template <typename TestObject>
int runWithEngine(int argc, char **argv)
{
    reportCrashes();
    isolateHome();
    ChromiumRuntime::stripEngineArguments(argc, argv);
    ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_ENGINE_FRAMEWORKS), QByteArray()});
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    prepareApplication();
    // After the test object's pages, before the application object.
    const auto releaseEngine = qScopeGuard([&runtime] { runtime.release(); });
    TestObject test(runtime);
    QTest::qInit(&test, argc, argv);
    installMessageGuard();
    const int failed = QTest::qRun();
    QTest::qCleanup();
    return failed || strayWarningCount() ? 1 : 0;
}

} // namespace OrvoTest

// Adds a test class that drives the real engine to the program's table, as ORVO_TEST_MAIN does.
#define ORVO_ENGINE_TEST_MAIN(TestObject) \
    [[maybe_unused]] static const bool orvoTestAdded_##TestObject = \
        OrvoTest::addTest(#TestObject, &OrvoTest::runWithEngine<TestObject>);
