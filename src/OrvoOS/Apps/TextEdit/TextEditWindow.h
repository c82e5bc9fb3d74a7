#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("Model/Files/FilesModel.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")
Q_MOC_INCLUDE("Model/TextEdit/TextDocument.h")
Q_MOC_INCLUDE("Model/TextEdit/TextEditModel.h")

class FilesModel;
class SystemState;
class TextDocument;
class TextEditModel;

// The Text Editor window's menus and where they open: its title menu for a document, placed
// under the title bar of the window's recorded frame.
class TextEditWindow : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditModel *model MEMBER m_model NOTIFY servicesChanged)
    Q_PROPERTY(SystemState *system MEMBER m_system NOTIFY servicesChanged)
    Q_PROPERTY(FilesModel *files MEMBER m_files NOTIFY servicesChanged)

public:
    using QObject::QObject;

    // Save (Save… while untitled) and New Document; Show in File for a document with a file;
    // Close.
    Q_INVOKABLE MenuItems titleMenu(TextDocument *document) const;
    // 96 points right of the window's left edge and 40 below its top, in the menu's coordinates,
    // which start under the menu bar; (96, 72.5) for a window without a recorded frame.
    Q_INVOKABLE QPointF titleMenuPoint() const;

Q_SIGNALS:
    void servicesChanged();

private:
    // The singletons of the engine, which outlive every window.
    TextEditModel *m_model = nullptr;
    SystemState *m_system = nullptr;
    FilesModel *m_files = nullptr;
};
