#include "TestMain.h"

#include "App/QmlModule.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Core/Regional/HostLocale.h"

#include <QDir>
#include <QIcon>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>
#include <unistd.h>

namespace OrvoTest {

namespace {

int g_qmlWarnings = 0;
QtMessageHandler g_previous = nullptr;

bool isQmlMessage(const QMessageLogContext &context, const QString &message)
{
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    return file.endsWith(".qml") || category.startsWith("qml") || category == "js"
        || message.contains(".qml:") || message.contains("QQmlComponent")
        || message.contains("QQmlApplicationEngine") || message.contains("Binding loop");
}

void guard(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, message)) {
        ++g_qmlWarnings;
        std::fprintf(stderr, "FAIL! QML warning: %s\n", qPrintable(message));
    }
    if (g_previous)
        g_previous(type, context, message);
}

void writeTrace(int signal)
{
    const char header[] = "crashed; stack:\n";
    (void)!write(STDERR_FILENO, header, sizeof header - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void reportCrashes()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Loads the unwinder now: it allocates, which a signal handler must not do.
    void *frame[1];
    backtrace(frame, 1);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, writeTrace);
}

void isolateHome()
{
    static QTemporaryDir home(QDir::tempPath() + "/orvo-test-XXXXXX");
    const QString root = home.path();
    const QList<QPair<const char *, QString>> folders = {
        {"HOME", root + "/home"},
        {"XDG_CONFIG_HOME", root + "/home/.config"},
        {"XDG_DATA_HOME", root + "/home/.local/share"},
        {"XDG_CACHE_HOME", root + "/home/.cache"},
        {"XDG_STATE_HOME", root + "/home/.local/state"},
        {"XDG_RUNTIME_DIR", root + "/runtime"},
    };
    for (const auto &[name, path] : folders) {
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    }
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ORVO_MUTE", "1");
    // A root made over the host's own parts looks for NetworkManager on the system bus: no test
    // reaches the host's, whose answers (and radio) are not the test's.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=" + root.toUtf8() + "/runtime/no-system-bus"));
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

int qmlWarningCount()
{
    return g_qmlWarnings;
}

} // namespace OrvoTest
