#include "TestMain.h"
#include "TestHome.h"

#include "App/QmlModule.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Core/Regional/HostLocale.h"
#include "Model/Music/Lookup/Web/MusicWebEndpoints.h"

#include <QDir>
#include <QIcon>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <execinfo.h>
#include <unistd.h>

namespace OrvoTest {

namespace {

int g_strayWarnings = 0;
QtMessageHandler g_previous = nullptr;
// Workers warn too, and QTest keeps its list of failing messages unguarded.
std::recursive_mutex g_lock;

void guard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard locked(g_lock);
    if (type != QtWarningMsg && type != QtCriticalMsg) {
        g_previous(type, context, message);
        return;
    }
    if (!QTest::currentTestFunction()) {
        ++g_strayWarnings;
        std::fprintf(stderr, "FAIL! Warning while no test function runs: %s\n", qPrintable(message));
        g_previous(type, context, message);
        return;
    }
    if (type == QtWarningMsg) {
        // QTest fails the running test function on a matching warning, after it has let through
        // the ones the test expects; the empty pattern matches every message.
        QTest::failOnWarning(QRegularExpression());
        g_previous(type, context, message);
        return;
    }
    // QTest has no way to expect an error message and fail on others, so every one fails.
    g_previous(type, context, message);
    QTest::qFail(qPrintable(QStringLiteral("Received an error message: ") + message), context.file, context.line);
}

#ifndef __SANITIZE_ADDRESS__
void writeTrace(int signal)
{
    const char header[] = "crashed; stack:\n";
    (void)!write(STDERR_FILENO, header, sizeof header - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

void reportCrashes()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The address sanitizer reports a crash itself, with a symbolised stack.
#ifndef __SANITIZE_ADDRESS__
    // Loads the unwinder now: it allocates, which a signal handler must not do.
    void *frame[1];
    backtrace(frame, 1);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, writeTrace);
#endif
}

void useHome(const QString &home)
{
    const QList<QPair<const char *, QString>> folders = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_STATE_HOME", home + "/.local/state"},
    };
    for (const auto &[name, path] : folders) {
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
}

void isolateHome()
{
    // The music lookups' default services are public hosts: in a test they send nothing, whatever
    // a fixture leaves pointing at them.
    MusicWebEndpoints::confineToLoopback();
    static QTemporaryDir home(QDir::tempPath() + "/orvo-test-XXXXXX");
    const QString root = home.path();
    useHome(root + "/home");
    QDir().mkpath(root + "/runtime");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ORVO_MUTE", "1");
    // A root made over the host's own parts looks for NetworkManager on the system bus: no test
    // reaches the host's, whose answers (and radio) are not the test's.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=" + root.toUtf8() + "/runtime/no-system-bus"));
    // Nor the user's session bus, and with it their keyring: a test that needs a bus starts its own.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=" + root.toUtf8() + "/runtime/no-session-bus"));
}

void prepareApplication()
{
    registerOrvoModule();
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // Texts read outside a composition root come from the bundle's table in the host's language,
    // as they do in the program; a root a test makes installs its own while it lives.
    static Localization localization(ResourceBundle::path());
    localization.apply(HostLocale::preferredLanguages(std::nullopt));
    Localization::install(&localization);
}

void installMessageGuard()
{
    g_previous = qInstallMessageHandler(guard);
}

int strayWarningCount()
{
    return g_strayWarnings;
}

namespace {

std::vector<std::pair<const char *, TestRunner>> &tests()
{
    static std::vector<std::pair<const char *, TestRunner>> table;
    return table;
}

} // namespace

bool addTest(const char *name, TestRunner runner)
{
    tests().emplace_back(name, runner);
    return true;
}

int runNamed(int argc, char **argv)
{
    const auto &table = tests();
    if (argc > 1) {
        for (const auto &[name, runner] : table) {
            if (std::strcmp(argv[1], name) != 0)
                continue;
            // The class's name leaves the arguments QTest reads.
            for (int i = 1; i + 1 < argc; ++i)
                argv[i] = argv[i + 1];
            argv[argc - 1] = nullptr;
            return runner(argc - 1, argv);
        }
    }
    if (table.size() == 1)
        return table.front().second(argc, argv);
    std::fprintf(stderr, "Name one of the test classes of this program first:\n");
    for (const auto &entry : table)
        std::fprintf(stderr, "  %s\n", entry.first);
    return 2;
}

} // namespace OrvoTest
