#pragma once

#include "Core/Qml/EngineServices.h"
#include "Kit/SidebarApp/SidebarItem.h"
#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "Model/Files/FilesModel.h"
#include "Model/Tags/SidebarTag.h"
#include "Model/Tags/TagStore.h"

// The rows of the Files window's sidebar and what they do: which row stands for the folder shown,
// where a click goes, which rows take dropped files. Everything is read from the shared file
// model, so the sidebar follows changes made anywhere else in the system.
class ConfirmCenter;

class FilesSidebar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FilesModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(TagStore *tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QVariantList items READ itemsList NOTIFY itemsChanged)
    Q_PROPERTY(QUrl selection READ selection NOTIFY selectionChanged)
    // The private Trash itself is shown (not one of its sub-folders): the window adds its Trash bar.
    Q_PROPERTY(bool showsTrash READ showsTrash NOTIFY showsTrashChanged)

public:
    explicit FilesSidebar(QObject *parent = nullptr);

    // The model whose folders and hidden places the rows follow; the window hands it the shared one.
    FilesModel *model() const { return m_model; }
    void setModel(FilesModel *model);
    // The tag list whose visible tags the rows show.
    TagStore *tags() const { return m_tags; }
    void setTags(TagStore *tags);

    // The selection while no row stands for the folder shown, so that nothing is highlighted.
    static QUrl placeholder();
    static QList<SidebarItem> rows(const QSet<QString> &hiddenPlaces, const QList<SidebarTag> &visibleTags);
    // The id of the first row whose place is the folder, else the placeholder.
    static QUrl selectionFor(const QList<SidebarItem> &rows, const QUrl &folder);
    // Tag rows always carry a dot: a colour of its own name, else transparent.
    static QColor dotColor(const std::optional<QString> &colorName);

    QList<SidebarItem> items() const { return m_items; }
    QUrl selection() const { return m_selection; }
    bool showsTrash() const { return m_showsTrash; }

    // A click on a row: the model shows the row's place, recording history.
    Q_INVOKABLE void select(const QVariant &id);
    // The folder a row accepts dropped files into; empty for tag rows, Applications and non-URLs.
    Q_INVOKABLE QUrl dropFolder(const QVariant &id) const;
    // The row's context menu, built when it opens (see filesSidebarMenu).
    Q_INVOKABLE MenuItems menu(const QVariant &id) const;

Q_SIGNALS:
    void modelChanged();
    void tagsChanged();
    void itemsChanged();
    void selectionChanged();
    void showsTrashChanged();

private:
    void rebuild();
    void followCurrent();
    QVariantList itemsList() const;

    QPointer<FilesModel> m_model;
    QPointer<TagStore> m_tags;
    mutable EngineService<ConfirmCenter> m_confirm;
    QList<SidebarItem> m_items;
    QUrl m_selection;
    bool m_showsTrash = false;
};
