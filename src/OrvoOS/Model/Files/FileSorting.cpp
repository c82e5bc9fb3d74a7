#include "Model/Files/FileSorting.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <optional>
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

std::vector<qsizetype> orderByName(qsizetype count, const std::function<QString(qsizetype)> &name)
{
    // Making the keys is most of the work, and it stays on the caller's thread: keyed on several, the
    // threads spent more waiting for the heap's locks and one another than the keys cost.
    std::vector<std::optional<QCollatorSortKey>> keys(static_cast<size_t>(count));
    const QCollator collator = nameCollator();
    for (qsizetype i = 0; i < count; ++i)
        keys[size_t(i)].emplace(collator.sortKey(name(i)));
    std::vector<qsizetype> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
        [&keys](qsizetype a, qsizetype b) { return keys[size_t(a)]->compare(*keys[size_t(b)]) < 0; });
    return order;
}

QList<FileItem> sortedByName(QList<FileItem> items, const std::function<QString(const FileItem &)> &key)
{
    const std::vector<qsizetype> order = orderByName(items.size(), [&](qsizetype i) { return key(items.at(i)); });
    QList<FileItem> sorted;
    sorted.reserve(items.size());
    for (qsizetype i : order)
        sorted.append(std::move(items[i]));
    return sorted;
}
