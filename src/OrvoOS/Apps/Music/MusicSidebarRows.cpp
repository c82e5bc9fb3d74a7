/*
 * Builds the fixed sidebar rows of Music and hands them to QML as a list of variants.
 */
#include "Apps/Music/MusicSidebarRows.h"

namespace {

SidebarItem musicSidebarRow(const QString &page, const QString &title, const QString &symbol)
{
    SidebarItem row;
    row.id = page;
    row.title = title;
    row.symbol = symbol;
    return row;
}

} // namespace

QList<SidebarItem> MusicSidebarRows::rows()
{
    return {musicSidebarRow(QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("house")),
            musicSidebarRow(QStringLiteral("library"), QStringLiteral("Library"), QStringLiteral("square.stack"))};
}

// Wraps the rows of rows() as variants, in the same order, so C++ and QML share one source.
QVariantList MusicSidebarRows::items() const
{
    QVariantList items;
    for (const SidebarItem &row : rows())
        items.append(QVariant::fromValue(row));
    return items;
}

#include "moc_MusicSidebarRows.cpp"
