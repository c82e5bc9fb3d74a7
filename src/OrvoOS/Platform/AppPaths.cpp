/*
 * Builds the host paths and file URLs the program works with, without creating any folder. The
 * sandbox places hang off one chain: supportDir() gives the base, sandboxRoot() the disk folder in
 * it, and inSandbox() a place below that. Those URLs are function-local statics, fixed by their
 * first call, so the environment must be set before then. The plain string paths are worked out
 * again on every call.
 */
#include "Platform/AppPaths.h"

#include "Platform/HostFs.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

namespace {

QUrl folderUrl(const QString &path)
{
    return QUrl::fromLocalFile(HostFs::standardized(path));
}

QUrl inSandbox(const QString &name)
{
    // toLocalFile() gives the path unencoded, so the space in the disk's name stays a space until
    // fromLocalFile() builds the new URL.
    return folderUrl(sandboxRoot().toLocalFile() + QLatin1Char('/') + name);
}

} // namespace

QString supportDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/OrvoOS");
}

QString cachesDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/OrvoOS");
}

QString logsDir()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value counts as unset: with XDG_STATE_HOME=state the logs go to
    // ~/.local/state/OrvoOS, not to a folder under the working directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
    return state + QLatin1String("/OrvoOS");
}

QUrl sandboxRoot()
{
    static const QUrl url = folderUrl(supportDir() + QStringLiteral("/OrvoOS HD"));
    return url;
}

QUrl home()
{
    return sandboxRoot();
}

QUrl desktop()
{
    static const QUrl url = inSandbox(QStringLiteral("Desktop"));
    return url;
}

QUrl documents()
{
    static const QUrl url = inSandbox(QStringLiteral("Documents"));
    return url;
}

QUrl downloads()
{
    static const QUrl url = inSandbox(QStringLiteral("Downloads"));
    return url;
}

QUrl music()
{
    static const QUrl url = inSandbox(QStringLiteral("Music"));
    return url;
}

QUrl pictures()
{
    static const QUrl url = inSandbox(QStringLiteral("Pictures"));
    return url;
}

QUrl movies()
{
    static const QUrl url = inSandbox(QStringLiteral("Movies"));
    return url;
}

QUrl trashFolder()
{
    static const QUrl url = inSandbox(QStringLiteral("Trash"));
    return url;
}

QString trashIndexPath()
{
    return supportDir() + QStringLiteral("/trash.json");
}

QUrl applications()
{
    static const QUrl url = inSandbox(QStringLiteral("Applications"));
    return url;
}

QUrl tagsRoot()
{
    static const QUrl url = inSandbox(QStringLiteral(".tags"));
    return url;
}

QUrl macHome()
{
    static const QUrl url = folderUrl(QDir::homePath());
    return url;
}

QUrl macDisk()
{
    return QUrl::fromLocalFile(QStringLiteral("/"));
}

QUrl macMusic()
{
    static const QUrl url = folderUrl(QDir::homePath() + QStringLiteral("/Music"));
    return url;
}

} // namespace AppPaths
