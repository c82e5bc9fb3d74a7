/*
 * Converts window keys to and from their string form, and orders and hashes them. The constants
 * below are shared by toString and fromString, so a change to one moves both directions together.
 * Comparison and hashing both take the kind before the payload, and keys that compare equal hash
 * alike, which QHash and QSet rely on.
 */
#include "Model/SystemState/WindowKey.h"

namespace {
const QString kAppPrefix = QStringLiteral("app:");
const QString kBrowserPrefix = QStringLiteral("browser:");
const QString kPickerPrefix = QStringLiteral("filePicker:");
const QString kExplorerSettings = QStringLiteral("explorerSettings");
}

QString WindowKey::toString() const
{
    switch (m_kind) {
    case Kind::app:
        return kAppPrefix + AppIDs::rawValue(m_app);
    case Kind::browser:
        return kBrowserPrefix + m_uuid.toString(QUuid::WithoutBraces);
    case Kind::explorerSettings:
        return kExplorerSettings;
    case Kind::filePicker:
        return kPickerPrefix + AppIDs::rawValue(m_app);
    }
    return {};
}

std::optional<WindowKey> WindowKey::fromString(const QString &text)
{
    if (text == kExplorerSettings)
        return explorerSettings();
    if (text.startsWith(kAppPrefix)) {
        if (const auto a = AppIDs::fromRawValue(text.mid(kAppPrefix.size())))
            return app(*a);
        return std::nullopt;
    }
    if (text.startsWith(kPickerPrefix)) {
        if (const auto a = AppIDs::fromRawValue(text.mid(kPickerPrefix.size())))
            return filePicker(*a);
        return std::nullopt;
    }
    if (text.startsWith(kBrowserPrefix)) {
        // Text that is not a uuid parses to a null QUuid, so "browser:abc" falls through to the
        // final nullopt.
        const QUuid id = QUuid::fromString(QStringView(text).mid(kBrowserPrefix.size()));
        if (!id.isNull())
            return browser(id);
    }
    return std::nullopt;
}

// Kinds compare in their declared order, so an app key sorts before a browser key; the uuid
// decides only between keys of the same kind and app.
std::strong_ordering operator<=>(const WindowKey &a, const WindowKey &b)
{
    if (a.m_kind != b.m_kind)
        return a.m_kind <=> b.m_kind;
    if (a.m_app != b.m_app)
        return a.m_app <=> b.m_app;
    if (a.m_uuid == b.m_uuid)
        return std::strong_ordering::equal;
    return a.m_uuid < b.m_uuid ? std::strong_ordering::less : std::strong_ordering::greater;
}

size_t qHash(const WindowKey &key, size_t seed) noexcept
{
    // The case's position first, then its payload.
    seed = qHashMulti(seed, static_cast<quint8>(key.kind()));
    switch (key.kind()) {
    case WindowKey::Kind::app:
    case WindowKey::Kind::filePicker:
        // The seed already carries the kind, so the main window and the file picker of one app
        // hash from different seeds.
        return qHash(AppIDs::rawValue(key.owner()), seed);
    case WindowKey::Kind::browser:
        return qHash(key.uuid(), seed);
    case WindowKey::Kind::explorerSettings:
        break;
    }
    return seed;
}
