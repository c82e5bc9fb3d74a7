#pragma once

#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FilesModel;
class TagStore;

// Confirming the rename-tag panel. A name the tag list refuses (nothing but spaces, a comma)
// keeps the panel open; the tag's own name closes it and changes nothing; any other name renames
// the tag, merging it with a tag already of that name, and a window showing the tag's view
// follows it to the new name. The models are its engine's.
class TagRename : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TagRename(QObject *parent = nullptr);

    // Whether the name can be confirmed.
    Q_INVOKABLE static bool accepts(const QString &name);
    // Confirms; false when the name is refused and the panel stays.
    Q_INVOKABLE bool done(const QString &tag, const QString &name);
    static bool done(FilesModel &files, TagStore &tags, const QString &tag, const QString &name);

private:
    EngineService<FilesModel> m_files;
    EngineService<TagStore> m_tags;
};
