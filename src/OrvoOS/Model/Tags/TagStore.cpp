/*
 * Keeps the sidebar's tag list in memory and in the user defaults, and rewrites the tags on files
 * to match it. Changes to the list copy m_tags, edit the copy and hand it to setTags, which saves
 * and notifies. Renames and deletions also pass through retagItems to editItems, whose single
 * worker thread walks the disk and writes the names, then reports back through signals. The list
 * changes at once, so for a while files may still carry the old name. The count and names of
 * unfinished edits are shared with that worker, hence the atomic and the mutex.
 */
#include "Model/Tags/TagStore.h"

#include "Core/Text/TextTrim.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTagNames.h"
#include "Platform/FolderTree.h"
#include "Platform/UserDefaults.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace {

// Lists already saved are found only under this key; with another one the constructor would fall
// back to the default tags.
const QString kTagsKey = QStringLiteral("files.tags");

QVariantMap tagMap(const SidebarTag &tag)
{
    return {
        {QStringLiteral("name"), tag.name},
        {QStringLiteral("color"), tag.color.value_or(QString())},
        {QStringLiteral("hidden"), tag.hidden},
    };
}

QVariantList mapsOf(const QList<SidebarTag> &tags)
{
    QVariantList maps;
    for (const SidebarTag &tag : tags)
        maps.append(tagMap(tag));
    return maps;
}

} // namespace

TagStore::TagStore(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    // One thread runs the edits in the order they were asked for, so two of them never rewrite a
    // file's names at the same time.
    m_itemEditor.setMaxThreadCount(1);
    const auto data = m_defaults.dataValue(kTagsKey);
    const auto stored = data ? decode(*data) : std::nullopt;
    // A stored empty list is a valid value and stays empty; only a missing or undecodable one
    // brings the defaults.
    m_tags = stored ? *stored : defaultTags();
}

QList<SidebarTag> TagStore::defaultTags()
{
    QList<SidebarTag> tags;
    for (FinderTag color : FinderTags::allCases()) {
        const QString raw = FinderTags::rawValue(color);
        tags.append({raw, raw, false});
    }
    return tags;
}

QByteArray TagStore::encode(const QList<SidebarTag> &tags)
{
    QJsonArray array;
    for (const SidebarTag &tag : tags) {
        QJsonObject object{{QStringLiteral("name"), tag.name}, {QStringLiteral("hidden"), tag.hidden}};
        if (tag.color)
            object.insert(QStringLiteral("color"), *tag.color);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<SidebarTag>> TagStore::decode(const QByteArray &data)
{
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isArray())
        return std::nullopt;
    QList<SidebarTag> tags;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        const QJsonValue color = object.value(QStringLiteral("color"));
        const QJsonValue hidden = object.value(QStringLiteral("hidden"));
        // A colour may be missing or null; anything else that is not text spoils the whole list.
        if (!value.isObject() || !name.isString() || !hidden.isBool()
            || !(color.isString() || color.isNull() || color.isUndefined()))
            return std::nullopt;
        // A name items can't carry (stored by an older version or another program) would make its
        // tag view another place: ".." the disk itself, "a/b" a path that leads nowhere.
        if (name.toString().isEmpty() || !FileTagNames::isValidName(name.toString()))
            continue;
        tags.append({name.toString(), color.isString() ? std::optional(color.toString()) : std::nullopt,
            hidden.toBool()});
    }
    return tags;
}

void TagStore::setTags(const QList<SidebarTag> &tags)
{
    // Saved before the comparison and the signal, so an observer that reads the defaults finds the
    // new list.
    m_defaults.set(kTagsKey, encode(tags));
    if (assignChanged(m_tags, tags))
        Q_EMIT tagsChanged();
}

QList<SidebarTag> TagStore::visible() const
{
    QList<SidebarTag> shown;
    for (const SidebarTag &tag : m_tags) {
        if (!tag.hidden)
            shown.append(tag);
    }
    return shown;
}

std::optional<SidebarTag> TagStore::tag(const QString &name) const
{
    for (const SidebarTag &tag : m_tags) {
        if (tag.name == name)
            return tag;
    }
    return std::nullopt;
}

// Names without an entry, or whose entry has no recognised colour, add nothing, and two names of
// one colour count once in the set.
QSet<FinderTag> TagStore::colorsOf(const QStringList &names) const
{
    QSet<FinderTag> colors;
    for (const QString &name : names) {
        if (const auto entry = tag(name); entry && entry->finderTag())
            colors.insert(*entry->finderTag());
    }
    return colors;
}

QString TagStore::nameFor(FinderTag color)
{
    const QString raw = FinderTags::rawValue(color);
    for (const SidebarTag &tag : m_tags) {
        if (tag.color == raw)
            return tag.name;
    }
    QList<SidebarTag> tags = m_tags;
    tags.append({raw, raw, false});
    setTags(tags);
    return raw;
}

void TagStore::hide(const QString &name)
{
    QList<SidebarTag> tags = m_tags;
    for (SidebarTag &tag : tags) {
        if (tag.name == name) {
            tag.hidden = true;
            setTags(tags);
            return;
        }
    }
}

void TagStore::showAll()
{
    QList<SidebarTag> tags = m_tags;
    for (SidebarTag &tag : tags)
        tag.hidden = false;
    setTags(tags);
}

void TagStore::setColor(std::optional<FinderTag> color, const QString &name)
{
    QList<SidebarTag> tags = m_tags;
    for (SidebarTag &tag : tags) {
        if (tag.name == name) {
            tag.color = color ? std::optional(FinderTags::rawValue(*color)) : std::nullopt;
            setTags(tags);
            // Sent apart from tagsChanged because items now show another colour although the names
            // written on them are the same.
            Q_EMIT itemColorsChanged();
            return;
        }
    }
}

void TagStore::setColor(const QString &color, const QString &name)
{
    setColor(FinderTags::fromRaw(color), name);
}

void TagStore::deleteTag(const QString &name)
{
    // Items lose the name even when no entry has it.
    retagItems(name, std::nullopt);
    // The entry goes at once while the files are rewritten on the worker; a file that fails is
    // reported later and does not bring the entry back.
    QList<SidebarTag> tags = m_tags;
    tags.removeIf([&](const SidebarTag &tag) { return tag.name == name; });
    setTags(tags);
}

std::optional<QString> TagStore::renamedName(const QString &newName)
{
    const QString name = trimmedSpacesAndTabs(newName);
    // Item attributes separate names by commas, and a tag's view is a place named after it.
    if (name.isEmpty() || !FileTagNames::isValidName(name))
        return std::nullopt;
    return name;
}

void TagStore::rename(const QString &oldName, const QString &newName)
{
    const auto renamed = renamedName(newName);
    // Compared after trimming, so adding only spaces around the old name changes nothing; a change
    // of case still counts as a rename.
    if (!renamed || *renamed == oldName)
        return;
    const QString name = *renamed;
    const auto byName = [this](const QString &wanted) {
        for (qsizetype i = 0; i < m_tags.size(); ++i) {
            if (m_tags.at(i).name == wanted)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype found = byName(oldName);
    if (found < 0)
        return;
    // Placed after the check above, so an unknown old name touches neither files nor list, unlike
    // in deleteTag.
    retagItems(oldName, name);
    QList<SidebarTag> tags = m_tags;
    const qsizetype other = byName(name);
    if (other < 0) {
        tags[found].name = name;
    } else {
        // The entry higher in the list stays, with its own colour and hidden flag.
        tags[std::min(found, other)].name = name;
        tags.removeAt(std::max(found, other));
    }
    setTags(tags);
}

void TagStore::retagItems(const QString &drop, const std::optional<QString> &add)
{
    const QString what = LF(QStringLiteral("The items tagged “%@”"), {drop});
    // The worker's function captures copies and calls only static functions, so it never reads
    // m_tags while the main thread changes it. filesTagged returns its whole list before the first
    // write, and the names are read again for each file.
    editItems(this, [drop, add] {
        QStringList failures;
        for (const QUrl &url : filesTagged(drop)) {
            if (const auto failure = setNames(url, retagged(namesOf(url), drop, add)))
                failures.append(*failure);
        }
        return failures;
    }, [this](const QStringList &failures) {
        Q_EMIT itemColorsChanged();
        if (!failures.isEmpty())
            Q_EMIT itemsNotRetagged(failures);
    }, what);
}

QStringList TagStore::retagged(QStringList names, const QString &drop, const std::optional<QString> &add)
{
    names.removeAll(drop);
    // With the names Red and Work, dropping Red and adding Work leaves just Work, so a merge makes
    // no duplicate.
    if (add && !names.contains(*add))
        names.append(*add);
    return names;
}

QList<QUrl> TagStore::filesTagged(const QString &name)
{
    QList<QUrl> found;
    FolderTree::walk(AppPaths::sandboxRoot().toLocalFile(), AppPaths::trashFolder().toLocalFile(),
        [&](const FolderTree::Visit &entry) {
            if (FileTagNames::read(entry.path).contains(name))
                found.append(QUrl::fromLocalFile(entry.path));
            return true;
        });
    return found;
}

QStringList TagStore::namesOf(const QUrl &url)
{
    return url.isLocalFile() ? FileTagNames::read(url.toLocalFile()) : QStringList();
}

std::optional<QString> TagStore::setNames(const QUrl &url, const QStringList &names)
{
    QString reason;
    if (!url.isLocalFile() || FileTagNames::write(url.toLocalFile(), names, &reason))
        return std::nullopt;
    return LF(QStringLiteral("The tags of “%@” can’t be changed. %@"), {url.fileName(), reason});
}

void TagStore::editItems(QObject *context, std::function<QStringList()> work,
    std::function<void(const QStringList &failures)> done, const QString &what)
{
    quint64 edit = 0;
    {
        const std::lock_guard lock(m_namesMutex);
        // The numbers only grow, so the map, sorted by number, lists the names in the order asked.
        edit = ++m_editsAsked;
        if (!what.isEmpty())
            m_editNames.emplace(edit, what);
    }
    // Raised before the work is queued; otherwise a fast worker could lower the count first and a
    // quit could miss the edit.
    m_pendingEdits.fetch_add(1);
    // The work uses this object's mutex, map and counter. m_itemEditor is declared last and so
    // destroyed first, and the pool's destructor waits for its work, so those members outlive it.
    whenDone(QtConcurrent::run(&m_itemEditor, [this, edit, work = std::move(work)] {
        const QStringList failures = work();
        {
            const std::lock_guard lock(m_namesMutex);
            m_editNames.erase(edit);
        }
        // Lowered last, so an edit that no longer counts has also left the list of names.
        m_pendingEdits.fetch_sub(1);
        return failures;
    }), context, std::move(done));
}

int TagStore::pendingItemEdits() const
{
    return m_pendingEdits.load();
}

QStringList TagStore::pendingItemEditNames() const
{
    const std::lock_guard lock(m_namesMutex);
    QStringList names;
    for (const auto &[edit, name] : m_editNames)
        names.append(name);
    return names;
}

QVariantList TagStore::tagMaps() const
{
    return mapsOf(m_tags);
}

QVariantList TagStore::visibleMaps() const
{
    return mapsOf(visible());
}

#include "moc_TagStore.cpp"
