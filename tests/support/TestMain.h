#pragma once

#include <QGuiApplication>
#include <QTest>

namespace OrvoTest {

// Writes a stack trace to standard error when the process crashes, so that a crash seen once in a
// long run says where it happened; standard output is line-buffered for the same reason.
void reportCrashes();
// Gives the process a fresh home, config, data, cache and state folder, so that no test touches
// the real user's files. Runs before the application object exists.
void isolateHome();
// Prepares the module, the icon theme and the string table every test expects.
void prepareApplication();
// Fails the running binary on any QML warning or error, printing each one. QTest installs its own
// message handler when it starts logging, so the guard goes in after it and passes every message on.
void installMessageGuard();
int qmlWarningCount();

template <typename TestObject>
int run(int argc, char **argv)
{
    reportCrashes();
    isolateHome();
    QGuiApplication app(argc, argv);
    prepareApplication();
    TestObject test;
    QTest::qInit(&test, argc, argv);
    installMessageGuard();
    const int failed = QTest::qRun();
    QTest::qCleanup();
    return failed || qmlWarningCount() ? 1 : 0;
}

} // namespace OrvoTest

#define ORVO_TEST_MAIN(TestObject) \
    int main(int argc, char **argv) { return OrvoTest::run<TestObject>(argc, argv); }
