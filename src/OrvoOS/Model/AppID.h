#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The built-in apps. In JSON, user-defaults arrays and QML an app is its raw value ("files",
// "appStore", ...); the declaration order is the order of allCases.
enum class AppID : quint8 { spotlight, files, settings, music, explorer, appStore, textEdit };

struct AppIDs
{
    static QList<AppID> allCases();
    // Apps that open in windows: every case but spotlight, in declaration order.
    static QList<AppID> windowApps();
    // Apps that can stand in the Dock: every case but textEdit, in declaration order.
    static QList<AppID> dockApps();

    static QString rawValue(AppID app);
    // Exact, case-sensitive match; anything else is no app.
    static std::optional<AppID> fromRawValue(const QString &raw);
    static QStringList rawValues(const QList<AppID> &apps);
};

inline size_t qHash(AppID app, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<quint8>(app), seed);
}
