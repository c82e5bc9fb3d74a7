/*
 * Backs the navigation controls and keys: it builds the path and count texts for a folder and
 * passes commands on to the model. The path and count functions work from their arguments, while
 * the commands look the model up at each call and do nothing without one. Commands on the
 * selection find the item's details in the folder's listing first, except showOriginal, which
 * passes on the bare URL.
 */
#include "Apps/Files/FilesNavigation.h"

#include "Core/Localization/Localization.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <QQuickItem>

namespace {

// The item of the folder's listing at a URL, with its kind when the shown rows know it.
std::optional<FileItem> listed(FilesModel &files, const QUrl &url)
{
    for (const FileItem &item : files.items()) {
        if (item.url != url)
            continue;
        // An item can be in the listing but not among the shown rows; the listing's own entry is
        // returned then.
        const int row = files.visibleItemsModel()->indexOf(url);
        return row >= 0 ? files.visibleItemsModel()->get(row) : item;
    }
    return std::nullopt;
}

} // namespace

FilesNavigation::FilesNavigation(QObject *parent) : QObject(parent) {}

FilesModel *FilesNavigation::model()
{
    return m_given ? m_given.data() : m_model.of(this);
}

QList<FilesNavigation::Component> FilesNavigation::pathComponents(const QUrl &folder)
{
    QList<Component> components;
    QUrl place = FilePlaces::standardized(folder);
    // Walks from the folder up and puts each place in front, so the list ends up with the topmost
    // first. The limit bounds the walk even if the parents never reach a stopping place; in a
    // deeper path the places nearest the folder are the ones kept.
    while (components.size() < kMaxComponents) {
        components.prepend({FilePlaces::displayName(place), place});
        // Tested after the place is added, so the stopping place is part of the path. A URL that
        // is not a local file has no parent path to follow and ends as a single component.
        if (place == AppPaths::sandboxRoot() || place.path() == QLatin1String("/") || !place.isLocalFile())
            break;
        place = FilePlaces::standardized(QUrl::fromLocalFile(HostFs::parentPath(place.toLocalFile())));
    }
    return components;
}

QVariantList FilesNavigation::pathList(const QUrl &folder)
{
    QVariantList list;
    for (const Component &component : pathComponents(folder))
        list.append(QVariantMap{{QStringLiteral("name"), component.name}, {QStringLiteral("url"), component.url}});
    return list;
}

QString FilesNavigation::countText(int count, const QString &search, const QUrl &folder)
{
    const QUrl place = FilePlaces::standardized(folder);
    // In the applications folder a search does not change the wording, and the plain item count
    // below is used.
    if (!search.isEmpty() && place != AppPaths::applications()) {
        // Below the private disk the whole disk is searched; elsewhere the folder's tree of the host's.
        if (HostFs::contains(AppPaths::sandboxRoot().toLocalFile(), place.toLocalFile()))
            return LF(QStringLiteral("%lld found on OrvoOS HD"), {count});
        return LF(QStringLiteral("%lld found on %@"), {count, HostFs::displayName(QStringLiteral("/"))});
    }
    // Only 1 has its own text; 0 takes the plural, as in "0 items".
    if (count == 1)
        return L(QStringLiteral("1 item"));
    return LF(QStringLiteral("%lld items"), {count});
}

bool FilesNavigation::isTextEntry(QQuickItem *item)
{
    // Compared by class name because these classes are private to Qt Quick. inherits also accepts
    // types derived from them, such as the text fields of Qt Quick Controls.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

void FilesNavigation::newFolder()
{
    if (FilesModel *files = model())
        files->newFolder();
}

void FilesNavigation::up()
{
    if (FilesModel *files = model())
        files->up();
}

void FilesNavigation::back()
{
    if (FilesModel *files = model())
        files->back();
}

void FilesNavigation::forward()
{
    if (FilesModel *files = model())
        files->forward();
}

void FilesNavigation::openSelection()
{
    FilesModel *files = model();
    // Opens nothing unless exactly one item is selected, which also makes taking the first of the
    // set below well defined.
    if (!files || files->selection().size() != 1)
        return;
    // A selected URL that is no longer in the folder's listing opens nothing.
    if (const auto item = listed(*files, *files->selection().cbegin()))
        files->operations().open(*item);
}

void FilesNavigation::showOriginal()
{
    FilesModel *files = model();
    if (files && files->selection().size() == 1)
        files->operations().showOriginal(*files->selection().cbegin());
}

void FilesNavigation::getInfo()
{
    FilesModel *files = model();
    if (!files || files->selection().isEmpty())
        return;
    const QUrl first = *files->selection().cbegin();
    // Entries whose URL is not a local file get no info panel.
    if (!first.isLocalFile())
        return;
    if (const auto item = listed(*files, first))
        files->view().setInfo(*item);
}

#include "moc_FilesNavigation.cpp"
