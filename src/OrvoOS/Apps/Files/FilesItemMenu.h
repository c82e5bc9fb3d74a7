#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FilesModel;

// The context menu of an item of the Files content, for the one menu region over the content:
// the region asks for the menu of the row under the pointer, and the item that menu was built for
// gets the context outline while the menu is open, unless it is selected. The model is its
// engine's.
class FilesItemMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FilesItemMenu(QObject *parent = nullptr);

    // Works on this model rather than its engine's.
    void use(FilesModel &model) { m_given = &model; }

    // The menu of the visible item of a row; none outside the rows. An app entry has one row,
    // Open, which opens the selected items in display order when it is one of them.
    Q_INVOKABLE MenuItems menu(int row);
    Q_INVOKABLE void opened();
    Q_INVOKABLE void closed();

private:
    FilesModel *model();

    EngineService<FilesModel> m_model;
    QPointer<FilesModel> m_given;
    QUrl m_item;
};
