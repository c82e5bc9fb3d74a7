#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The picture files of the app icons and the Trash in the bundle's "Images" folder. Apps are named
// by their AppID raw values ("spotlight", "files", "settings", "music", "explorer", "appStore",
// "textEdit").
class AppIcons : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppIcons *create(QQmlEngine *engine, QJSEngine *);

    // The icon file of an app, or an empty string for an unknown app.
    static QString fileName(const QString &app);
    static QString trashFileName(bool full);

    Q_INVOKABLE QUrl iconSource(const QString &app) const;
    Q_INVOKABLE QUrl trashSource(bool full) const;

private:
    AppIcons() = default;
};
