#include "Model/Files/FileSorting.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Names sort as a file browser shows them: case-insensitive, digit runs by value, in the user's
// locale (the plain C locale has no such order, so it sorts as English).
QCollator nameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

QList<FileItem> sortedByName(QList<FileItem> items, const std::function<QString(const FileItem &)> &key)
{
    const QCollator collator = nameCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(items.size());
    for (const FileItem &item : std::as_const(items))
        keys.push_back(collator.sortKey(key(item)));
    std::vector<qsizetype> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return keys[a].compare(keys[b]) < 0; });
    QList<FileItem> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order)
        sorted.append(std::move(items[i]));
    return sorted;
}

