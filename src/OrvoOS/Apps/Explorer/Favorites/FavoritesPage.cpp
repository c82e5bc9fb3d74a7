/*
 * Holds the state of the favorites page: the form for adding or editing, the rename in place and
 * the editing mode. It keeps no copy of the favorites; each action takes an id, looks it up in the
 * current preferences and does its work on what it finds there. Changes are made on a copy of the
 * whole list, which is then handed back through setFavorites. The form's two uses share the same
 * fields, and the id of the edited favorite tells add() which one is meant.
 */
#include "Apps/Explorer/Favorites/FavoritesPage.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Search/WebAddress.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

FavoritesPage::FavoritesPage(QObject *parent)
    : QObject(parent)
{
}

void FavoritesPage::use(BrowserPrefs &prefs)
{
    m_given = &prefs;
    Q_EMIT prefsChanged();
}

BrowserPrefs *FavoritesPage::prefs()
{
    // Preferences given through use() win over those of the engine's browser; the result is null
    // when there is neither.
    if (m_given)
        return m_given;
    BrowserServices *browser = m_browser.of(this);
    return browser ? &browser->prefs() : nullptr;
}

void FavoritesPage::setNewName(const QString &name)
{
    if (assignChanged(m_newName, name))
        Q_EMIT newNameChanged();
}

void FavoritesPage::setNewURL(const QString &url)
{
    if (assignChanged(m_newURL, url))
        Q_EMIT newURLChanged();
}

void FavoritesPage::setRenameText(const QString &text)
{
    if (assignChanged(m_renameText, text))
        Q_EMIT renameTextChanged();
}

void FavoritesPage::startAdding()
{
    // Clearing the edited id makes add() append a new favorite instead of overwriting the one last
    // edited.
    setEditingFavorite(std::nullopt);
    setNewName(QString());
    setNewURL(QString());
    setAdding(true);
}

void FavoritesPage::startEditing(const QString &id)
{
    const std::optional<Favorite> edited = favorite(QUuid::fromString(id));
    if (!edited)
        return;
    // The id and both fields are set before the form shows, so it opens already filled.
    setEditingFavorite(edited->id);
    setNewName(edited->name);
    setNewURL(edited->url);
    setAdding(true);
}

void FavoritesPage::add()
{
    BrowserPrefs *preferences = prefs();
    const QString address = trimmed(m_newURL);
    // A blank address saves nothing and leaves the form open with its texts.
    if (!preferences || address.isEmpty())
        return;
    const QString normalized = BrowserPrefs::normalized(address);
    const QString name = savedName(m_newName, address, normalized);
    // False both when adding and when the edited favorite has gone from the list while the form
    // was open; in the second case the entry is saved as a new favorite with a fresh id.
    const bool edited = m_editingFavorite && change(*m_editingFavorite, [&](Favorite &favorite) {
        favorite.name = name;
        favorite.url = normalized;
    });
    if (!edited) {
        QList<Favorite> list = preferences->favorites();
        list.append(Favorite{QUuid::createUuid(), name, normalized});
        preferences->setFavorites(list);
    }
    setEditingFavorite(std::nullopt);
    setAdding(false);
}

void FavoritesPage::cancelForm()
{
    setEditingFavorite(std::nullopt);
    setAdding(false);
}

void FavoritesPage::toggleEditing()
{
    setEditing(!m_editing);
    // Switching the mode either way drops a rename in progress without saving its text.
    setRenaming(std::nullopt);
}

void FavoritesPage::rename(const QString &id)
{
    const std::optional<Favorite> renamed = favorite(QUuid::fromString(id));
    if (!renamed)
        return;
    // The menu can ask for a rename outside the editing mode, so the mode is switched on here. The
    // text is filled in before the rename is announced.
    setEditing(true);
    setRenameText(renamed->name);
    setRenaming(renamed->id);
}

void FavoritesPage::nameDoubleClicked(const QString &id)
{
    if (m_editing)
        rename(id);
}

void FavoritesPage::commitRename(const QString &id)
{
    const QString name = trimmed(m_renameText);
    // A blank name keeps the old one, but the rename still ends.
    if (!name.isEmpty())
        change(QUuid::fromString(id), [&](Favorite &favorite) { favorite.name = name; });
    setRenaming(std::nullopt);
}

void FavoritesPage::remove(const QString &id)
{
    BrowserPrefs *preferences = prefs();
    if (!preferences)
        return;
    const QUuid removed = QUuid::fromString(id);
    QList<Favorite> list = preferences->favorites();
    // Takes out each element with this id, whereas change() edits just the first match.
    list.removeIf([&](const Favorite &favorite) { return favorite.id == removed; });
    preferences->setFavorites(list);
}

void FavoritesPage::open(const QString &id)
{
    const std::optional<Favorite> opened = favorite(QUuid::fromString(id));
    if (!opened)
        return;
    if (const std::optional<QUrl> address = openableAddress(opened->url))
        Q_EMIT openRequested(*address);
}

void FavoritesPage::iconClicked(const QString &id)
{
    if (!m_editing)
        open(id);
}

MenuItems FavoritesPage::menu(const QString &id)
{
    // The menu's actions may run after the page is gone, hence the guarded pointer. They carry the
    // id rather than the favorite, so they act on the list as it is when chosen.
    const QPointer<FavoritesPage> page(this);
    const auto run = [page, id](void (FavoritesPage::*action)(const QString &)) {
        return [page, id, action] {
            if (page)
                (page.data()->*action)(id);
        };
    };
    return MenuItems{MenuBuilder()
                         .add(MenuItem::button(QStringLiteral("Open"), run(&FavoritesPage::open)))
                         .add(MenuItem::button(QStringLiteral("Edit…"), run(&FavoritesPage::startEditing)))
                         .add(MenuItem::button(QStringLiteral("Rename"), run(&FavoritesPage::rename)))
                         .add(MenuItem::button(QStringLiteral("Remove"), run(&FavoritesPage::remove)))
                         .items()};
}

QString FavoritesPage::trimmed(const QString &text)
{
    // Only spaces and tabs count as blank; line breaks at the ends stay.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString FavoritesPage::oneLine(const QString &text)
{
    // Each break character becomes one space, so the length is unchanged and a carriage return
    // with a line feed gives two spaces.
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line;
}

QString FavoritesPage::savedName(const QString &typedName, const QString &typedAddress, const QString &normalized)
{
    const QString name = trimmed(typedName);
    if (!name.isEmpty())
        return name;
    // A blank name falls back to the host of the normalized address, or to the address as typed
    // when that has no host.
    const QUrl url(normalized, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.host() : typedAddress;
}

std::optional<QUrl> FavoritesPage::openableAddress(const QString &stored)
{
    const QUrl url(stored, QUrl::StrictMode);
    if (!WebAddress::hasLoadableScheme(url))
        return std::nullopt;
    return url;
}

int FavoritesPage::gridColumns(double width)
{
    // Written as a negation so that NaN, as well as zero and negative widths, gives one column.
    if (!(width > 0))
        return 1;
    // A row of n columns has n - 1 gaps, so one gap is added to the width before dividing by
    // column plus gap. With a minimum of 100 and a gap of 20, a width of 340 gives 360 / 120 = 3
    // columns.
    return std::max(1, int(std::floor((width + gridSpacing) / (minColumnWidth + gridSpacing))));
}

double FavoritesPage::gridCellWidth(double width)
{
    // Each cell includes one gap. In the same example it is 360 / 3 = 120 wide, and the cells
    // together pass the width by the last gap.
    return (std::max(width, 0.0) + gridSpacing) / gridColumns(width);
}

QString FavoritesPage::idText(const std::optional<QUuid> &id)
{
    // The same form without braces as the list model's favoriteId, so the two texts can be
    // compared.
    return id ? id->toString(QUuid::WithoutBraces) : QString();
}

std::optional<Favorite> FavoritesPage::favorite(const QUuid &id)
{
    BrowserPrefs *preferences = prefs();
    // Text that is no valid UUID parses to the null id, which is turned away here.
    if (!preferences || id.isNull())
        return std::nullopt;
    for (const Favorite &favorite : preferences->favorites()) {
        if (favorite.id == id)
            return favorite;
    }
    return std::nullopt;
}

bool FavoritesPage::change(const QUuid &id, const std::function<void(Favorite &)> &edit)
{
    BrowserPrefs *preferences = prefs();
    if (!preferences)
        return false;
    QList<Favorite> list = preferences->favorites();
    for (Favorite &favorite : list) {
        if (favorite.id == id) {
            // The edit changes the local copy; nothing is stored until the list is set, and an
            // unknown id stores nothing.
            edit(favorite);
            preferences->setFavorites(list);
            return true;
        }
    }
    return false;
}

void FavoritesPage::setEditing(bool editing)
{
    if (assignChanged(m_editing, editing))
        Q_EMIT editingChanged();
}

void FavoritesPage::setAdding(bool adding)
{
    if (assignChanged(m_adding, adding))
        Q_EMIT addingChanged();
}

void FavoritesPage::setRenaming(const std::optional<QUuid> &id)
{
    // One optional id, so at most one favorite is being renamed at a time.
    if (assignChanged(m_renaming, id))
        Q_EMIT renamingChanged();
}

void FavoritesPage::setEditingFavorite(const std::optional<QUuid> &id)
{
    if (assignChanged(m_editingFavorite, id))
        Q_EMIT editingFavoriteChanged();
}

#include "moc_FavoritesPage.cpp"
