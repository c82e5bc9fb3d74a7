#pragma once

#include "Core/Qml/EngineServices.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class FilesModel;
class SystemState;

// The space bar of Files: it opens Quick Look for the one selected item and closes it again. The
// window's key presses are looked at before any item sees them, while Files is the focused app,
// no text is being edited and nothing is being renamed; every other press passes on. Placing one
// in a window installs the window's one monitor, which stays for the window's life.
class QuickLookKey : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit QuickLookKey(QQuickItem *parent = nullptr);

    // Whether the press toggles Quick Look, and if so toggles it.
    static bool handle(const QKeyEvent &event, const QQuickItem *focused, FilesModel &files,
                       const SystemState &system);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    EngineService<FilesModel> m_files;
    EngineService<SystemState> m_system;
};
