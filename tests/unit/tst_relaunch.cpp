#include "TestMain.h"

#include "Core/Clock/Clock.h"
#include "Platform/Relaunch/Relaunch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kChildFlag = "--relaunch-child";

void writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data);
        file.commit();
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// This binary started as a program that relaunches itself. The first instance (started with a
// scripted-run variable) relaunches and then takes a while to quit, as an engine shutdown does; the
// instance it relaunches records what it was started with and stays up until the test ends it.
int relaunchChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = app.arguments().value(2);
    if (qEnvironmentVariableIsSet("ORVO_SCRIPT")) {
        writeFile(dir + "/first.pid", QByteArray::number(QCoreApplication::applicationPid()));
        SystemClock clock;
        const auto quit = [&app, &clock] { clock.after(700, &app, [] { QCoreApplication::exit(0); }); };
        clock.after(0, &app, [quit] { Relaunch::now(quit); });
        clock.after(20000, &app, [] { QCoreApplication::exit(3); });
        return app.exec();
    }
    const qint64 first = readFile(dir + "/first.pid").toLongLong();
    const QJsonObject record{
        {"pid", QCoreApplication::applicationPid()},
        {"firstStillRunning", first > 0 && ::kill(pid_t(first), 0) == 0},
        {"arguments", QJsonArray::fromStringList(app.arguments().mid(1))},
    };
    writeFile(dir + "/second.json", QJsonDocument(record).toJson());
    // Stays up so that the test can read its environment; the test ends it.
    SystemClock clock;
    clock.after(30000, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}

QStringList environmentOf(qint64 pid)
{
    QStringList variables;
    for (const QByteArray &entry : readFile(QStringLiteral("/proc/%1/environ").arg(pid)).split('\0')) {
        if (!entry.isEmpty())
            variables.append(QString::fromLocal8Bit(entry));
    }
    return variables;
}

// Our processes whose executable is the given file and whose environment holds the entry.
QList<qint64> processesOf(const QString &executable, const QString &entry)
{
    QList<qint64> found;
    for (const QString &name : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == executable
            && environmentOf(pid).contains(entry))
            found.append(pid);
    }
    return found;
}

// Ends the program instances a test started, also when it fails half-way.
struct InstanceGuard
{
    ~InstanceGuard()
    {
        for (const qint64 pid : pids)
            ::kill(pid_t(pid), SIGTERM);
    }
    QList<qint64> pids;
};

} // namespace

class RelaunchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relaunchedInstanceStartsAfterTheOldOneWithoutScriptedRunVariables()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVO_SCRIPT", "tour");
        environment.insert("ORVO_SNAPSHOT_DIR", dir.filePath("shots"));
        environment.insert("ORVO_MUTE", "1");
        // Arguments a shell would read as code if they were ever spliced into the script.
        const QStringList arguments{kChildFlag, dir.path(), "two words", "\"quoted\" $HOME `false`; exit 1"};

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(first.waitForFinished(30000));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0); // 3: the relaunch never asked to quit

        const QString recordPath = dir.filePath("second.json");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recordPath), 30000);
        const QJsonObject record = QJsonDocument::fromJson(readFile(recordPath)).object();
        const qint64 pid = record["pid"].toInteger();
        QVERIFY(pid > 0);
        QVERIFY(pid != first.processId());
        InstanceGuard guard{{pid}};
        QVERIFY(!record["firstStillRunning"].toBool());
        QCOMPARE(record["arguments"].toVariant().toStringList(), arguments);

        const QStringList variables = environmentOf(pid);
        QVERIFY(!variables.isEmpty());
        QVERIFY(variables.contains("ORVO_MUTE=1"));
        QVERIFY(variables.contains("HOME=" + qEnvironmentVariable("HOME")));
        for (const QString &variable : variables) {
            QVERIFY2(!variable.startsWith("ORVO_SCRIPT="), qPrintable(variable));
            QVERIFY2(!variable.startsWith("ORVO_SNAPSHOT_DIR="), qPrintable(variable));
        }
    }

    // The program itself, started as a user would start it, comes back through the waiter once it
    // has exited, in the environment the relaunch passes on.
    void programBinaryComesBackWithoutScriptedRunVariables()
    {
        const QString program = QFileInfo(QCoreApplication::applicationDirPath() + "/OrvoOS").canonicalFilePath();
        QVERIFY2(!program.isEmpty(), "the OrvoOS program is built beside the tests");
        QTemporaryDir dir;
        const QString token = "ORVO_RELAUNCH_TEST=" + QFileInfo(dir.path()).fileName();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVO_SCRIPT", "tour");
        environment.insert("ORVO_SNAPSHOT_DIR", dir.filePath("shots"));
        environment.insert("ORVO_MUTE", "1");
        environment.insert("ORVO_RELAUNCH_TEST", QFileInfo(dir.path()).fileName());

        InstanceGuard guard;
        QProcess old;
        old.setProcessEnvironment(environment);
        old.setStandardOutputFile(QProcess::nullDevice());
        old.setStandardErrorFile(QProcess::nullDevice());
        old.start(program, {});
        QVERIFY(old.waitForStarted(30000));
        guard.pids.append(old.processId());

        QVERIFY(Relaunch::startWaiter("/bin/sh", Relaunch::waiterArguments(program, old.processId()),
                                      Relaunch::environment(environment)));

        old.terminate();
        QVERIFY(old.waitForFinished(30000));
        QList<qint64> relaunched;
        QTRY_VERIFY_WITH_TIMEOUT(!(relaunched = processesOf(program, token)).isEmpty(), 30000);
        guard.pids = relaunched;
        QCOMPARE(relaunched.size(), 1);
        const QStringList variables = environmentOf(relaunched.first());
        QVERIFY(variables.contains("ORVO_MUTE=1"));
        QVERIFY(variables.contains("HOME=" + qEnvironmentVariable("HOME")));
        for (const QString &variable : variables) {
            QVERIFY2(!variable.startsWith("ORVO_SCRIPT="), qPrintable(variable));
            QVERIFY2(!variable.startsWith("ORVO_SNAPSHOT_DIR="), qPrintable(variable));
        }
    }

    void programKeepsRunningWhenTheWaiterCannotStart()
    {
        int quits = 0;
        QVERIFY(!Relaunch::relaunchWith("/nonexistent/sh", [&quits] { ++quits; }));
        QCOMPARE(quits, 0);
    }

    // The old process id may already name another process; the waiter gives up waiting and starts.
    void waitForTheOldProcessIsBounded()
    {
        QTemporaryDir dir;
        const QString touch = QStandardPaths::findExecutable("touch");
        QVERIFY(!touch.isEmpty());
        const QString marker = dir.filePath("started");
        // This test process stays alive throughout, as a reused process id would.
        const QStringList arguments
            = Relaunch::waiterArguments(touch, QCoreApplication::applicationPid(), {"--", marker}, 3);
        QVERIFY(Relaunch::startWaiter("/bin/sh", arguments, QProcessEnvironment::systemEnvironment()));
        QTRY_VERIFY(QFile::exists(marker));
    }

    // The engine's helper processes end once every copy of their channel to the old instance is
    // closed; a copy the waiter passed on to the new instance kept them running beside it.
    void theWaiterHoldsNoDescriptorOfTheOldInstance()
    {
        QTemporaryDir dir;
        int channel[2];
        QVERIFY(::pipe(channel) == 0); // without close-on-exec, as the engine's own are
        struct stat info = {};
        QVERIFY(::fstat(channel[0], &info) == 0);
        const QString report = dir.filePath("descriptors");
        const QString script = QStringLiteral("for f in /proc/$$/fd/*; do readlink \"$f\"; done > \"$0.part\"; mv \"$0.part\" \"$0\"");
        QVERIFY(Relaunch::startWaiter("/bin/sh", {"-c", script, report}, QProcessEnvironment::systemEnvironment()));
        QTRY_VERIFY(QFile::exists(report));
        ::close(channel[0]);
        ::close(channel[1]);
        const QByteArray held = readFile(report);
        QVERIFY2(held.contains("/dev/null"), held.constData());
        QVERIFY2(!held.contains("pipe:[" + QByteArray::number(qulonglong(info.st_ino)) + "]"), held.constData());
    }
};

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], kChildFlag) == 0)
        return relaunchChild(argc, argv);
    return OrvoTest::run<RelaunchTest>(argc, argv);
}

#include "tst_relaunch.moc"
