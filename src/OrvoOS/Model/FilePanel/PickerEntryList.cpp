/*
 * Feeds the file panel's rows to a view from three parallel lists: the entries, whether each may
 * be selected, and whether each is on. setEntries() replaces all three in a model reset, while
 * setOn() swaps only the flags and signals the rows that look different. The joins are not stored:
 * data() derives them from the flags of adjacent rows.
 */
#include "Model/FilePanel/PickerEntryList.h"

PickerEntryList::PickerEntryList(SizeText sizeText, DateText dateText, QObject *parent)
    : QAbstractListModel(parent)
    , m_sizeText(std::move(sizeText))
    , m_dateText(std::move(dateText))
{
}

void PickerEntryList::setEntries(const QList<FileItem> &entries, const QList<bool> &selectable, const QList<bool> &on)
{
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = entries;
    m_selectable = selectable;
    m_on = on;
    endResetModel();
    // Sent after the reset has ended, so a listener reading count gets the new number.
    if (countChanges)
        Q_EMIT countChanged();
}

void PickerEntryList::setOn(const QList<bool> &on)
{
    const int count = int(m_entries.size());
    // Flags whose number differs from the rows change nothing, and equal flags signal nothing.
    if (on.size() != count || on == m_on)
        return;
    const QList<bool> before = m_on;
    m_on = on;
    const auto flush = [this](int from, int to) {
        Q_EMIT dataChanged(index(from), index(to), {OnRole, JoinsAboveRole, JoinsBelowRole});
    };
    // A row's look depends on its own flag and, through its joins, on its neighbours': each run of
    // changed rows, grown by one on either side, is signalled once.
    int first = -1;
    int last = -1;
    for (int row = 0; row < count; ++row) {
        if (before.value(row) == on.at(row))
            continue;
        const int from = std::max(0, row - 1);
        const int to = std::min(count - 1, row + 1);
        // With ten rows where 2, 3 and 7 changed, rows 2 and 3 grow to the run 1 to 4; row 7
        // starts at 6, past 4 + 1, so 1 to 4 is signalled and 6 to 8 follows after the loop. Had
        // row 6 changed instead of 7, its start at 5 would touch the run and extend it to 7.
        if (first >= 0 && from > last + 1) {
            flush(first, last);
            first = -1;
        }
        if (first < 0)
            first = from;
        last = std::max(last, to);
    }
    if (first >= 0)
        flush(first, last);
}

int PickerEntryList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant PickerEntryList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const int row = index.row();
    const FileItem &entry = m_entries.at(row);
    switch (role) {
    case UrlRole:
        return entry.url;
    case NameRole:
        return entry.name;
    case IsFolderRole:
        return entry.isDirectory;
    case SizeTextRole:
        return entry.isDirectory || !entry.size ? QStringLiteral("--") : m_sizeText(*entry.size);
    case KindRole:
        return entry.kind;
    case DateTextRole:
        return entry.modified ? m_dateText(*entry.modified) : QStringLiteral("--");
    case SelectableRole:
        return m_selectable.value(row);
    case OnRole:
        return m_on.value(row);
    case JoinsAboveRole:
        return m_on.value(row) && row >= 1 && m_on.value(row - 1);
    // value() gives false past the end, so the last row joins nothing below it.
    case JoinsBelowRole:
        return m_on.value(row) && m_on.value(row + 1);
    }
    return {};
}

QHash<int, QByteArray> PickerEntryList::roleNames() const
{
    return {
        {UrlRole, "url"},
        {NameRole, "name"},
        {IsFolderRole, "isFolder"},
        {SizeTextRole, "sizeText"},
        {KindRole, "kind"},
        {DateTextRole, "dateText"},
        {SelectableRole, "selectable"},
        {OnRole, "on"},
        {JoinsAboveRole, "joinsAbove"},
        {JoinsBelowRole, "joinsBelow"},
    };
}

int PickerEntryList::indexOf(const QUrl &url) const
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).url == url)
            return int(row);
    }
    return -1;
}

#include "moc_PickerEntryList.cpp"
