#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class BrowserServices;

// What the start page does with the favourites: edit mode, the add and edit form, renaming in
// place, removing, opening and each tile's menu. It keeps only the page's own state; every change
// of the list goes to the preferences, which save it at once. Favourites are named by the text of
// their id.
class FavoritesPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserPrefs *prefs READ prefs NOTIFY prefsChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newNameChanged)
    Q_PROPERTY(QString newURL READ newURL WRITE setNewURL NOTIFY newURLChanged)
    Q_PROPERTY(QString renaming READ renaming NOTIFY renamingChanged)
    Q_PROPERTY(QString renameText READ renameText WRITE setRenameText NOTIFY renameTextChanged)
    Q_PROPERTY(QString editingFavorite READ editingFavorite NOTIFY editingFavoriteChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY newURLChanged)

public:
    explicit FavoritesPage(QObject *parent = nullptr);

    // Works on these preferences rather than its engine's.
    void use(BrowserPrefs &prefs);

    BrowserPrefs *prefs();
    bool editing() const { return m_editing; }
    bool adding() const { return m_adding; }
    QString newName() const { return m_newName; }
    void setNewName(const QString &name);
    QString newURL() const { return m_newURL; }
    void setNewURL(const QString &url);
    QString renaming() const { return idText(m_renaming); }
    QString renameText() const { return m_renameText; }
    void setRenameText(const QString &text);
    QString editingFavorite() const { return idText(m_editingFavorite); }
    bool canSave() const { return !trimmed(m_newURL).isEmpty(); }

    // Opens an empty form for a new favourite.
    Q_INVOKABLE void startAdding();
    // Opens the form on a favourite's name and address.
    Q_INVOKABLE void startEditing(const QString &id);
    // Saves the form into the favourite it edits, or as a new one at the end, and closes it; a
    // blank address changes nothing and leaves the form open.
    Q_INVOKABLE void add();
    Q_INVOKABLE void cancelForm();
    // Edit mode on or off; an unfinished rename is dropped.
    Q_INVOKABLE void toggleEditing();
    // The name field in place of the tile's name ("Rename" turns edit mode on as well).
    Q_INVOKABLE void rename(const QString &id);
    // A double click on a name: renames only in edit mode.
    Q_INVOKABLE void nameDoubleClicked(const QString &id);
    // Takes the typed name (spaces and tabs trimmed) unless it is blank, and ends the rename.
    Q_INVOKABLE void commitRename(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    // Asks for the favourite's address to be opened when it is one stored addresses may open.
    Q_INVOKABLE void open(const QString &id);
    // A click on a tile's icon: opens it, except in edit mode.
    Q_INVOKABLE void iconClicked(const QString &id);
    Q_INVOKABLE MenuItems menu(const QString &id);

    // Spaces and tabs off both ends; line breaks stay.
    static QString trimmed(const QString &text);
    // A name on one line: each line break becomes a space.
    Q_INVOKABLE static QString oneLine(const QString &text);
    // The name a saved favourite takes: the typed one, else the address's host, else the address
    // as typed.
    static QString savedName(const QString &typedName, const QString &typedAddress, const QString &normalized);
    static std::optional<QUrl> openableAddress(const QString &stored);

    static constexpr double minColumnWidth = 96;
    static constexpr double gridSpacing = 15.5;
    // Columns of at least 96 points with 15.5 between them that fill the width; at least one.
    Q_INVOKABLE static int gridColumns(double width);
    // One column and the space after it: the columns share what the spacing leaves.
    Q_INVOKABLE static double gridCellWidth(double width);

Q_SIGNALS:
    void prefsChanged();
    void editingChanged();
    void addingChanged();
    void newNameChanged();
    void newURLChanged();
    void renamingChanged();
    void renameTextChanged();
    void editingFavoriteChanged();
    // The page's open action: the window loads the address in the tab.
    void openRequested(const QUrl &address);

private:
    static QString idText(const std::optional<QUuid> &id);
    std::optional<Favorite> favorite(const QUuid &id);
    void setEditing(bool editing);
    void setAdding(bool adding);
    void setRenaming(const std::optional<QUuid> &id);
    void setEditingFavorite(const std::optional<QUuid> &id);
    // Changes the one element with that id; false when the list has none.
    bool change(const QUuid &id, const std::function<void(Favorite &)> &edit);

    EngineService<BrowserServices> m_browser;
    QPointer<BrowserPrefs> m_given;
    bool m_editing = false;
    bool m_adding = false;
    QString m_newName;
    QString m_newURL;
    std::optional<QUuid> m_renaming;
    QString m_renameText;
    std::optional<QUuid> m_editingFavorite;
};
