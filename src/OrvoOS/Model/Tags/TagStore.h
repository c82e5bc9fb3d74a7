#pragma once

#include "Model/Tags/SidebarTag.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

class UserDefaults;

// The sidebar's tag list: the names the system gives colours, in sidebar order, kept in the user
// defaults as "files.tags". Renaming and deleting a tag also rewrite every item of the private
// disk that carries it; that walk runs off the main thread. Everything but the static functions
// lives on the main thread.
class TagStore : public QObject
{
    Q_OBJECT

    // Each entry as a map: name, color (a colour's raw value, or empty) and hidden.
    Q_PROPERTY(QVariantList tags READ tagMaps NOTIFY tagsChanged)
    Q_PROPERTY(QVariantList visible READ visibleMaps NOTIFY tagsChanged)

public:
    // Reads the stored list from the defaults, where every change is saved.
    explicit TagStore(UserDefaults &defaults, QObject *parent = nullptr);

    // The seven colours, each named after itself.
    static QList<SidebarTag> defaultTags();
    // The stored form; absent unless the whole value decodes. An entry whose name items can't carry
    // is left out.
    static QByteArray encode(const QList<SidebarTag> &tags);
    static std::optional<QList<SidebarTag>> decode(const QByteArray &data);

    QList<SidebarTag> tags() const { return m_tags; }
    // Saved on every assignment; observers hear only of a different list.
    void setTags(const QList<SidebarTag> &tags);
    QList<SidebarTag> visible() const;
    std::optional<SidebarTag> tag(const QString &name) const;
    // The colours an item with these names shows: the first entry of a name decides.
    QSet<FinderTag> colorsOf(const QStringList &names) const;
    // The name written on items for a colour; a colour that no entry has gets one at the end.
    QString nameFor(FinderTag color);

    Q_INVOKABLE void hide(const QString &name);
    Q_INVOKABLE void showAll();
    void setColor(std::optional<FinderTag> color, const QString &name);
    // From QML: a colour's raw value, anything else for no colour.
    Q_INVOKABLE void setColor(const QString &color, const QString &name);
    Q_INVOKABLE void deleteTag(const QString &name);
    // Renames an entry and the items that carry it. The new name is trimmed of spaces and tabs;
    // naming it after another entry merges the two.
    Q_INVOKABLE void rename(const QString &oldName, const QString &newName);
    // The name a rename to this text gives: trimmed; none when rename refuses it (empty, or not a
    // name items can carry).
    static std::optional<QString> renamedName(const QString &newName);

    // The items of the private disk that carry a name, depth first; the private Trash and hidden
    // items are not searched. Reads the disk: any thread.
    static QList<QUrl> filesTagged(const QString &name);
    // An item's names; empty when they cannot be read. Any thread.
    static QStringList namesOf(const QUrl &url);
    // An item's names without every occurrence of drop, with add at the end unless already there.
    static QStringList retagged(QStringList names, const QString &drop, const std::optional<QString> &add);
    // Writes an item's names; a failure leaves the item as it was and is described in the result.
    // Any thread.
    static std::optional<QString> setNames(const QUrl &url, const QStringList &names);
    // Runs work off the main thread after every earlier item edit (one worker for them all, so a
    // rename started after a toggle sees its result); then done on context's thread with the
    // failures work returned. What names the items it changes, for a quit that can't wait for it.
    void editItems(QObject *context, std::function<QStringList()> work,
        std::function<void(const QStringList &failures)> done, const QString &what = {});
    // Item edits asked for that have not finished on the disk; a quit waits for them. Any thread.
    int pendingItemEdits() const;
    // What those edits change, in the order they were asked for, leaving out those that name
    // nothing. Any thread.
    QStringList pendingItemEditNames() const;

Q_SIGNALS:
    void tagsChanged();
    // The colours items show may differ now: the tags of items or an entry's colour changed.
    void itemColorsChanged();
    // Renaming or deleting a tag could not rewrite these items; one text per item.
    void itemsNotRetagged(const QStringList &failures);

private:
    void retagItems(const QString &drop, const std::optional<QString> &add);
    QVariantList tagMaps() const;
    QVariantList visibleMaps() const;

    UserDefaults &m_defaults;
    QList<SidebarTag> m_tags;
    std::atomic<int> m_pendingEdits{0};
    mutable std::mutex m_namesMutex;
    // The names of the edits under way, by the order they were asked in.
    std::map<quint64, QString> m_editNames;
    quint64 m_editsAsked = 0;
    QThreadPool m_itemEditor;
};
