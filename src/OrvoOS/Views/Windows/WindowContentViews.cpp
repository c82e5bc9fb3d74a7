/*
 * Maps a window key to the QML view that fills the window, first by the key's kind and, for plain
 * app windows, by the owning app. The path lookup is separate from the check that the view exists,
 * so a path can be known for a view that yields no address.
 */
#include "Views/Windows/WindowContentViews.h"

#include "Model/SystemState/WindowKey.h"

#include <QFile>
QString WindowContentViews::viewPath(const QString &windowKey)
{
    const auto key = WindowKey::fromString(windowKey);
    // A string that does not parse as a key is treated like a key without a view.
    if (!key)
        return {};
    switch (key->kind()) {
    case WindowKey::Kind::browser:
        return QStringLiteral("/OrvoOS/Apps/Explorer/ExplorerApp.qml");
    case WindowKey::Kind::explorerSettings:
        return QStringLiteral("/OrvoOS/Apps/Explorer/ExplorerSettingsWindow.qml");
    case WindowKey::Kind::filePicker:
        // The file panel is shown only for the pending request of the picker centre.
        return {};
    case WindowKey::Kind::app:
        break;
    }
    switch (key->owner()) {
    case AppID::files: return QStringLiteral("/OrvoOS/Apps/Files/FilesApp.qml");
    case AppID::settings: return QStringLiteral("/OrvoOS/Apps/Settings/SettingsApp.qml");
    case AppID::music: return QStringLiteral("/OrvoOS/Apps/Music/MusicApp.qml");
    case AppID::explorer: return QStringLiteral("/OrvoOS/Apps/Explorer/ExplorerApp.qml");
    case AppID::appStore: return QStringLiteral("/OrvoOS/Apps/Store/AppStoreApp.qml");
    case AppID::textEdit: return QStringLiteral("/OrvoOS/Apps/TextEdit/TextEditApp.qml");
    case AppID::spotlight: return {};
    }
    return {};
}

QUrl WindowContentViews::viewFor(const QString &windowKey) const
{
    const QString path = viewPath(windowKey);
    // QFile reads resources under the ":" prefix, whereas the URL returned below needs "qrc:"
    // before the same path.
    if (path.isEmpty() || !QFile::exists(QLatin1Char(':') + path))
        return {};
    return QUrl(QStringLiteral("qrc:") + path);
}


#include "moc_WindowContentViews.cpp"
