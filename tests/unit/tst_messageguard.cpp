/*
 * Checks that a test function fails when it meets a warning or error it did not announce. The
 * executable plays two parts: with ORVO_WARNING_SAMPLES set, main() runs the sample functions;
 * otherwise it runs a test that starts the same executable again as a child, one sample at a time.
 * The verdict is read from the child's output and exit code, because a sample that fails as
 * intended would otherwise fail this run too.
 */
#include "Core/Logging/LogCategories.h"

#include "TestMain.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>

// Run as a child of the test below: each function meets a warning of another kind.
class WarningSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quiet() {}
    void qWarns() { qWarning("a stray warning"); }
    void warnsInItsArea() { qCWarning(lcMenus, "a warning of one area"); }
    void failsToConnect()
    {
        QObject object;
        // SIGNAL() and SLOT() are plain strings matched at run time, so the missing signal
        // compiles and is reported by connect() as a warning.
        QObject::connect(&object, SIGNAL(noSuchSignal()), &object, SLOT(deleteLater()));
    }
    void bindsBadly()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The component itself is valid; only evaluating the binding during create() fails, and
        // the engine prints that error as a warning.
        component.setData("import QtQml\nQtObject { property int size: noSuchName }", QUrl());
        delete component.create();
    }
    void errs() { qCritical("an error"); }
    void expectsItsWarning()
    {
        // Has to come before the warning: it lets one message of exactly this type and text
        // through.
        QTest::ignoreMessage(QtWarningMsg, "an expected warning");
        qWarning("an expected warning");
    }
};

class MessageGuardTest : public QObject
{
    Q_OBJECT

    static QString runSamples(const QStringList &functions, int *exitCode = nullptr)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child inherits everything else; without this variable it would run MessageGuardTest,
        // which has no function of the sample's name.
        environment.insert(QStringLiteral("ORVO_WARNING_SAMPLES"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), functions);
        // On a timeout or a failed start the exit code is left as the caller set it, here -1, and
        // the empty output holds no verdict.
        if (!child.waitForFinished(60000))
            return {};
        // A crash becomes -1, so it cannot pass for a count of failed functions.
        if (exitCode)
            *exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        return QString::fromLocal8Bit(child.readAll());
    }

private Q_SLOTS:
    void failsTheFunctionThatWarned_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::newRow("quiet") << "quiet" << true;
        QTest::newRow("qWarning") << "qWarns" << false;
        QTest::newRow("an area's warning") << "warnsInItsArea" << false;
        QTest::newRow("failed connect") << "failsToConnect" << false;
        QTest::newRow("binding error") << "bindsBadly" << false;
        QTest::newRow("critical") << "errs" << false;
        QTest::newRow("expected warning") << "expectsItsWarning" << true;
    }

    void failsTheFunctionThatWarned()
    {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        int exitCode = -1;
        const QString output = runSamples({function}, &exitCode);
        // Matches the padding of QtTest's plain text log, as in "FAIL!  :
        // WarningSamples::qWarns()".
        const QString verdict = (passes ? QStringLiteral("PASS   : ") : QStringLiteral("FAIL!  : "))
            + QStringLiteral("WarningSamples::") + function + QStringLiteral("()");
        QVERIFY2(output.contains(verdict), qPrintable(output));
        // QtTest exits with the number of failed functions, and one sample runs per child, so a
        // failure gives 1.
        QCOMPARE(exitCode, passes ? 0 : 1);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ORVO_WARNING_SAMPLES"))
        return OrvoTest::run<WarningSamples>(argc, argv);
    return OrvoTest::run<MessageGuardTest>(argc, argv);
}

#include "tst_messageguard.moc"
