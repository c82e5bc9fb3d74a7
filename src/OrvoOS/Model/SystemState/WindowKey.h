#pragma once

#include "Model/AppID.h"

#include <QUuid>

#include <compare>
#include <functional>
#include <optional>

// The identity of a simulated window. QML and logs use its string form:
//   "app:<AppID raw>"         the main window of a built-in app   ("app:files")
//   "browser:<uuid>"          a further Explorer window (uuid without braces)
//   "explorerSettings"        the Explorer settings window
//   "filePicker:<AppID raw>"  the file-panel window of the app that asked for it
class WindowKey
{
public:
    enum class Kind : quint8 { app, browser, explorerSettings, filePicker };

    static WindowKey app(AppID app) { return WindowKey(Kind::app, app, {}); }
    static WindowKey browser(const QUuid &id) { return WindowKey(Kind::browser, AppID::explorer, id); }
    static WindowKey explorerSettings() { return WindowKey(Kind::explorerSettings, AppID::explorer, {}); }
    static WindowKey filePicker(AppID app) { return WindowKey(Kind::filePicker, app, {}); }

    Kind kind() const { return m_kind; }
    // The app the window belongs to: browser windows and the settings window belong to Explorer.
    AppID owner() const { return m_app; }
    // The payload of a browser key; null for every other kind.
    QUuid uuid() const { return m_uuid; }

    QString toString() const;
    // The inverse of toString; a string of no known form is no key.
    static std::optional<WindowKey> fromString(const QString &text);

    friend bool operator==(const WindowKey &, const WindowKey &) = default;
    friend std::strong_ordering operator<=>(const WindowKey &a, const WindowKey &b);

private:
    WindowKey(Kind kind, AppID app, const QUuid &id) : m_kind(kind), m_app(app), m_uuid(id) {}

    Kind m_kind;
    AppID m_app;
    QUuid m_uuid;
};

size_t qHash(const WindowKey &key, size_t seed = 0) noexcept;

template <>
struct std::hash<WindowKey>
{
    size_t operator()(const WindowKey &key) const noexcept { return qHash(key); }
};
