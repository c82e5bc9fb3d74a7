/*
 * Turns an app's id or the Trash's state into a picture file name and then into an image URL,
 * which QML can load because create() has first put the image providers on the engine.
 */
#include "Core/Assets/AppIcons.h"

#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/Assets.h"

#include <QQmlEngine>

#include <array>
#include <utility>

AppIcons *AppIcons::create(QQmlEngine *engine, QJSEngine *)
{
    Assets::installImageProvider(engine);
    return new AppIcons;
}

QString AppIcons::fileName(const QString &app)
{
    // Ids match with case, so "appStore" finds its file and "appstore" does not.
    static const std::array<std::pair<const char *, const char *>, 7> files = {{
        {"spotlight", "icon-spotlight.png"},
        {"files", "icon-files.png"},
        {"settings", "icon-settings.png"},
        {"music", "icon-music.png"},
        {"explorer", "icon-explorer.png"},
        {"appStore", "icon-appstore.png"},
        {"textEdit", "icon-textedit.png"},
    }};
    for (const auto &[id, file] : files) {
        if (app == QLatin1String(id))
            return QLatin1String(file);
    }
    // iconSource() still makes a URL from this empty name; no file matches it, so the provider
    // answers with a transparent picture.
    return QString();
}

QString AppIcons::trashFileName(bool full)
{
    return full ? QStringLiteral("trash-full.png") : QStringLiteral("trash-empty.png");
}

QUrl AppIcons::iconSource(const QString &app) const
{
    return AssetImageProvider::bundleImageUrl(QStringLiteral("Images"), fileName(app));
}

QUrl AppIcons::trashSource(bool full) const
{
    return AssetImageProvider::bundleImageUrl(QStringLiteral("Images"), trashFileName(full));
}

#include "moc_AppIcons.cpp"
