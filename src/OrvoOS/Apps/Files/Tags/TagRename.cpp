/*
 * Finishes the rename of a tag: the name is checked, the tag renamed in its store, and a window
 * showing it moved to the new name's address.
 */
#include "Apps/Files/Tags/TagRename.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"

TagRename::TagRename(QObject *parent) : QObject(parent) {}

bool TagRename::accepts(const QString &name)
{
    return TagStore::renamedName(name).has_value();
}

bool TagRename::done(const QString &tag, const QString &name)
{
    FilesModel *files = m_files.of(this);
    TagStore *tags = m_tags.of(this);
    return files && tags && done(*files, *tags, tag, name);
}

bool TagRename::done(FilesModel &files, TagStore &tags, const QString &tag, const QString &name)
{
    const auto renamed = TagStore::renamedName(name);
    if (!renamed)
        return false;
    if (*renamed == tag) {
        files.view().setRenamingTag(QString());
        return true;
    }
    // Asked before the rename, while the view can still be compared with the old name; the view is
    // moved afterwards because its address holds the name.
    const bool viewing = files.tagView() == tag;
    tags.rename(tag, *renamed);
    files.view().setRenamingTag(QString());
    if (viewing)
        files.goTo(QUrl::fromLocalFile(AppPaths::tagsRoot().toLocalFile() + QLatin1Char('/') + *renamed), true);
    return true;
}

#include "moc_TagRename.cpp"
