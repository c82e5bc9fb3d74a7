#pragma once

#include "Core/Qml/EngineServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class FilesModel;
class QQuickItem;

// What the Files toolbar, path bar and window keys show and do: the folder's title and count, the
// chain of folders down to it, and the seven keys of its own that act while Files is in front.
// The model is its engine's FilesModel.
class FilesNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    // One folder of the path bar: the name shown and the folder.
    struct Component
    {
        QString name;
        QUrl url;

        bool operator==(const Component &) const = default;
    };

    // A path bar shows at most this many folders, the innermost ones.
    static constexpr qsizetype kMaxComponents = 64;

    explicit FilesNavigation(QObject *parent = nullptr);

    // Works on this model rather than its engine's.
    void use(FilesModel &model) { m_given = &model; }

    // The folders from the disk's top (the private disk, or the host's "/") down to the folder.
    static QList<Component> pathComponents(const QUrl &folder);
    // As pathComponents, each a {name, url} map for the view.
    Q_INVOKABLE static QVariantList pathList(const QUrl &folder);
    // The line under the title: how many items are shown, or found by a search on the disk
    // searched (the whole private disk, or the host disk).
    Q_INVOKABLE static QString countText(int count, const QString &search, const QUrl &folder);
    // Whether an item taking the keys is a text field, whose keys are its own.
    Q_INVOKABLE static bool isTextEntry(QQuickItem *item);

    // The window's keys.
    Q_INVOKABLE void newFolder();
    Q_INVOKABLE void up();
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    // Opens the one selected item when it is listed here.
    Q_INVOKABLE void openSelection();
    // Shows the original of the one selected item.
    Q_INVOKABLE void showOriginal();
    // Gets info on a selected file that is listed here.
    Q_INVOKABLE void getInfo();

private:
    FilesModel *model();

    EngineService<FilesModel> m_model;
    QPointer<FilesModel> m_given;
};
