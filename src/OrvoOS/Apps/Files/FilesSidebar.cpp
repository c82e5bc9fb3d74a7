/*
 * Builds the rows of the Files sidebar from the file model's hidden places and the tag store's
 * visible tags, and keeps the highlighted row in step with the folder shown. A change to either
 * source runs rebuild(), which makes the whole list anew and then calls followCurrent(); a change
 * of folder runs followCurrent() alone. Clicks go the other way: select() only tells the model
 * where to go, and the highlight moves when the model reports its new folder. Without a model
 * there are no rows.
 */
#include "Apps/Files/FilesSidebar.h"

#include "Apps/Files/FilesSidebarMenu.h"
#include "Core/Localization/Localization.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

namespace {

SidebarItem place(const QUrl &url, const QString &title, const QString &symbol, bool verbatim = false)
{
    SidebarItem item;
    item.id = url;
    item.title = title;
    item.symbol = symbol;
    item.verbatim = verbatim;
    return item;
}

// Keeps the places the user has not hidden and heads the section with its first kept row.
void appendSection(QList<SidebarItem> &rows, QList<SidebarItem> section, const QString &header)
{
    if (section.isEmpty())
        return;
    // An empty section has returned above, so a header is never added without rows: with the
    // private disk, the host disk and the Trash all hidden, Tags follows Favorites directly.
    section.first().header = header;
    rows += section;
}

} // namespace

FilesSidebar::FilesSidebar(QObject *parent)
    : QObject(parent)
{
}

void FilesSidebar::setTags(TagStore *tags)
{
    if (tags == m_tags)
        return;
    if (m_tags)
        m_tags->disconnect(this);
    m_tags = tags;
    if (m_tags)
        connect(m_tags, &TagStore::tagsChanged, this, &FilesSidebar::rebuild);
    Q_EMIT tagsChanged();
    rebuild();
}

void FilesSidebar::setModel(FilesModel *model)
{
    if (model == m_model)
        return;
    if (m_model) {
        m_model->disconnect(this);
        // The view state is a sender of its own, so disconnecting the model alone would leave its
        // hiddenPlacesChanged connected.
        m_model->view().disconnect(this);
    }
    m_model = model;
    if (m_model) {
        connect(&m_model->view(), &FilesViewState::hiddenPlacesChanged, this, &FilesSidebar::rebuild);
        connect(m_model, &FilesModel::currentChanged, this, &FilesSidebar::followCurrent);
    }
    Q_EMIT modelChanged();
    rebuild();
}

QUrl FilesSidebar::placeholder()
{
    return QUrl::fromLocalFile(QStringLiteral("/dev/null"));
}

QList<SidebarItem> FilesSidebar::rows(const QSet<QString> &hiddenPlaces, const QList<SidebarTag> &visibleTags)
{
    const auto kept = [&](const QList<SidebarItem> &candidates) {
        QList<SidebarItem> shown;
        for (const SidebarItem &item : candidates) {
            // Matched by local path, the form in which the row's menu stores a place it hides. The
            // comparison is exact, so both sides must take the path from the same row id.
            if (!hiddenPlaces.contains(item.id.toUrl().toLocalFile()))
                shown << item;
        }
        return shown;
    };

    const QList<SidebarItem> favorites = kept({
        place(AppPaths::applications(), textKey(QStringLiteral("Applications")), QStringLiteral("square.grid.2x2")),
        place(AppPaths::desktop(), textKey(QStringLiteral("Desktop")), QStringLiteral("menubar.dock.rectangle")),
        place(AppPaths::documents(), textKey(QStringLiteral("Documents")), QStringLiteral("doc")),
        place(AppPaths::downloads(), textKey(QStringLiteral("Downloads")), QStringLiteral("arrow.down.circle")),
        place(AppPaths::music(), FilePlaces::displayName(AppPaths::music()), QStringLiteral("music.note"), true),
        place(AppPaths::pictures(), textKey(QStringLiteral("Pictures")), QStringLiteral("photo")),
    });
    const QList<SidebarItem> locations = kept({
        place(AppPaths::sandboxRoot(), QStringLiteral("OrvoOS HD"), QStringLiteral("internaldrive")),
        // The volume's own label, never a key.
        place(AppPaths::macDisk(), FilePlaces::displayName(AppPaths::macDisk()), QStringLiteral("externaldrive.fill"), true),
        place(AppPaths::trashFolder(), textKey(QStringLiteral("Trash")), QStringLiteral("trash")),
    });
    // Tags skip the hidden-place filter, as the caller passes only the visible ones; a tag is
    // hidden in its store, not by path.
    QList<SidebarItem> tags;
    for (const SidebarTag &tag : visibleTags) {
        // fromLocalFile takes the name as plain path text, so a tag called A#1 keeps its # in the
        // path instead of starting a URL fragment. A name the user chose is marked verbatim, while
        // a default one is left open to translation.
        SidebarItem item = place(QUrl::fromLocalFile(AppPaths::tagsRoot().toLocalFile() + QLatin1Char('/') + tag.name),
                                 tag.name, QStringLiteral("tag"), !tag.isDefaultName());
        item.dot = dotColor(tag.color);
        tags << item;
    }

    QList<SidebarItem> rows;
    appendSection(rows, favorites, textKey(QStringLiteral("Favorites")));
    appendSection(rows, locations, textKey(QStringLiteral("Locations")));
    appendSection(rows, tags, textKey(QStringLiteral("Tags")));
    return rows;
}

QUrl FilesSidebar::selectionFor(const QList<SidebarItem> &rows, const QUrl &folder)
{
    for (const SidebarItem &item : rows) {
        // Only the row's side is standardized, so the folder must arrive in that form already. The
        // id returned is the row's own, not the standardized one.
        if (FilePlaces::standardized(item.id.toUrl()) == folder)
            return item.id.toUrl();
    }
    return placeholder();
}

QColor FilesSidebar::dotColor(const std::optional<QString> &colorName)
{
    return FinderTags::color(colorName.value_or(QString()), false);
}

void FilesSidebar::select(const QVariant &id)
{
    const QUrl url = id.toUrl();
    if (m_model && url.isValid() && !url.isEmpty())
        m_model->goTo(url, true);
}

QUrl FilesSidebar::dropFolder(const QVariant &id) const
{
    const QUrl url = id.toUrl();
    if (url.isEmpty() || !url.isValid())
        return {};
    const QUrl place = FilePlaces::standardized(url);
    if (place == AppPaths::applications() || FilePlaces::tagNameOf(place))
        return {};
    return url;
}

MenuItems FilesSidebar::menu(const QVariant &id) const
{
    ConfirmCenter *confirm = m_confirm.of(this);
    if (!m_model || !m_tags || !confirm)
        return {};
    return MenuItems{filesSidebarMenu(*m_model, *m_tags, *confirm, id.toUrl())};
}

void FilesSidebar::rebuild()
{
    const QList<SidebarItem> next
        = m_model ? rows(m_model->view().hiddenPlaces(), m_tags ? m_tags->visible() : QList<SidebarTag>()) : QList<SidebarItem>();
    if (next != m_items) {
        m_items = next;
        Q_EMIT itemsChanged();
    }
    // Runs even when the rows are unchanged, since a new model may show another folder. It must
    // follow the assignment above because the selection is looked up in m_items: hiding the row of
    // the folder shown moves the selection to the placeholder.
    followCurrent();
}

void FilesSidebar::followCurrent()
{
    const QUrl next = m_model ? selectionFor(m_items, m_model->current()) : placeholder();
    if (next != m_selection) {
        m_selection = next;
        Q_EMIT selectionChanged();
    }
    const bool trash = m_model && m_model->current() == AppPaths::trashFolder();
    if (trash != m_showsTrash) {
        m_showsTrash = trash;
        Q_EMIT showsTrashChanged();
    }
}

QVariantList FilesSidebar::itemsList() const
{
    QVariantList list;
    list.reserve(m_items.size());
    for (const SidebarItem &item : m_items)
        list << QVariant::fromValue(item);
    return list;
}

#include "moc_FilesSidebar.cpp"
