/*
 * Derives the app lists and both directions of the raw-value conversion from a single table, so an
 * app's string is written in one place.
 */
#include "Model/AppID.h"

#include <QStringList>

#include <array>

namespace {
struct Entry {
    AppID app;
    const char16_t *raw;
};
// The rows must stay in the enum's order, because rawValue takes the enumerator's value as the
// index: settings is 2 and reads the third row. A new app needs its row at the matching place and
// a larger array size.
constexpr std::array<Entry, 7> kApps{{
    {AppID::spotlight, u"spotlight"},
    {AppID::files, u"files"},
    {AppID::settings, u"settings"},
    {AppID::music, u"music"},
    {AppID::explorer, u"explorer"},
    {AppID::appStore, u"appStore"},
    {AppID::textEdit, u"textEdit"},
}};
}

QList<AppID> AppIDs::allCases()
{
    QList<AppID> apps;
    for (const Entry &entry : kApps)
        apps.append(entry.app);
    return apps;
}

QList<AppID> AppIDs::windowApps()
{
    QList<AppID> apps = allCases();
    apps.removeAll(AppID::spotlight);
    return apps;
}

QList<AppID> AppIDs::dockApps()
{
    QList<AppID> apps = allCases();
    apps.removeAll(AppID::textEdit);
    return apps;
}

QString AppIDs::rawValue(AppID app)
{
    return QString::fromUtf16(kApps[static_cast<size_t>(app)].raw);
}

std::optional<AppID> AppIDs::fromRawValue(const QString &raw)
{
    for (const Entry &entry : kApps) {
        if (raw == QStringView(entry.raw))
            return entry.app;
    }
    return std::nullopt;
}

QStringList AppIDs::rawValues(const QList<AppID> &apps)
{
    QStringList raws;
    raws.reserve(apps.size());
    for (AppID app : apps)
        raws.append(rawValue(app));
    return raws;
}
