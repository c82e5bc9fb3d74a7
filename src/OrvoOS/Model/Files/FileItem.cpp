/*
 * Links apps to file entries and hashes entries. appEntry() gives an app the same shape as a
 * listed file, with an address that carries its raw value; app() reads that value back and so
 * tells app entries from files.
 */
#include "Model/Files/FileItem.h"

#include "Core/Localization/Localization.h"

namespace {

QString appDisplayName(AppID app)
{
    switch (app) {
    case AppID::files:
        return QStringLiteral("Files");
    case AppID::settings:
        return QStringLiteral("Settings");
    case AppID::music:
        return QStringLiteral("Music");
    case AppID::explorer:
        return QStringLiteral("Explorer");
    case AppID::appStore:
        return QStringLiteral("Bazaro");
    case AppID::textEdit:
        return QStringLiteral("Text Editor");
    case AppID::spotlight:
        break;
    }
    return {}; // Search has no window, so no entry

}

} // namespace

std::optional<AppID> FileItem::app() const
{
    if (url.scheme() != appScheme())
        return std::nullopt;
    const QString path = url.path();
    // Takes what follows the last slash: "/music" gives "music". Without a slash lastIndexOf() is
    // -1, and the whole path is used.
    return AppIDs::fromRawValue(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString FileItem::appRawValue() const
{
    const auto which = app();
    return which ? AppIDs::rawValue(*which) : QString();
}

QUrl FileItem::appAddress(AppID app)
{
    return QUrl(appScheme() + QStringLiteral(":/") + AppIDs::rawValue(app));
}

FileItem FileItem::appEntry(AppID app)
{
    FileItem item;
    item.url = appAddress(app);
    item.name = appDisplayName(app);
    item.isPackage = true;
    item.kind = textKey(QStringLiteral("Application"));
    return item;
}

size_t qHash(const FileItem &item, size_t seed) noexcept
{
    // Covers every field equality compares. Dates go in as milliseconds since the epoch, so one
    // moment written in two time zones, which compares equal, also hashes equal.
    return qHashMulti(seed, item.url, item.name, item.isDirectory, item.isPackage,
        item.size.value_or(-1), item.size.has_value(),
        item.modified ? item.modified->toMSecsSinceEpoch() : 0, item.modified.has_value(), item.kind);
}

#include "moc_FileItem.cpp"
