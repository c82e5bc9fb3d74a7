#pragma once

#include <QGuiApplication>
#include <QTest>

#include "TryWaits.h"

namespace OrvoTest {

// Writes a stack trace to standard error when the process crashes, so that a crash seen once in a
// long run says where it happened; standard output is line-buffered for the same reason.
void reportCrashes();
// Gives the process a fresh home, config, data, cache and state folder, so that no test touches
// the real user's files, and confines the music lookups to loopback addresses. Runs before the
// application object exists.
void isolateHome();
// Prepares the module, the icon theme and the string table every test expects.
void prepareApplication();
// Makes every warning or error, from QML or C++ (a binding error, a failed connect, a qWarning),
// fail the test function it happened in; one outside any test function fails the binary and is
// counted here. Messages a test expects with QTest::ignoreMessage pass. QTest installs its own
// message handler when it starts logging, so the guard goes in after it and passes every message on.
void installMessageGuard();
int strayWarningCount();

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
    return failed || strayWarningCount() ? 1 : 0;
}

using TestRunner = int (*)(int argc, char **argv);
// Test programs hold several test classes, compiled together; each CTest test runs one of them in
// a process of its own. Adds a class to the program's table, under its class name.
bool addTest(const char *name, TestRunner runner);
// Runs the class the first argument names, with the rest of the arguments; a program of one class
// runs it without its name, as `tst_x -functions` does.
int runNamed(int argc, char **argv);

} // namespace OrvoTest

#define ORVO_TEST_MAIN(TestObject) \
    [[maybe_unused]] static const bool orvoTestAdded_##TestObject = \
        OrvoTest::addTest(#TestObject, &OrvoTest::run<TestObject>);
