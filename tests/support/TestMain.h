#pragma once

#include <QGuiApplication>
#include <QTest>

namespace OrvoTest {

// Gives the process a fresh home, config, data, cache and state folder, so that no test touches
// the real user's files. Runs before the application object exists.
void isolateHome();
// Fails the running binary on any QML warning or error, printing each one.
void installMessageGuard();
int qmlWarningCount();

template <typename TestObject>
int run(int argc, char **argv)
{
    isolateHome();
    QGuiApplication app(argc, argv);
    installMessageGuard();
    TestObject test;
    const int failed = QTest::qExec(&test, argc, argv);
    return failed || qmlWarningCount() ? 1 : 0;
}

} // namespace OrvoTest

#define ORVO_TEST_MAIN(TestObject) \
    int main(int argc, char **argv) { return OrvoTest::run<TestObject>(argc, argv); }
