/*
 * Models a sliding window of line numbers around a centre, so that a view makes rows only for
 * nearby lines. The setters end in follow(), which turns the move from the old range to the new
 * one into row removals and insertions. m_first and m_end hold the range the views have been told
 * of, with m_end just past the last line.
 */
#include "Apps/Music/Lyrics/LyricsRowWindow.h"

#include "Core/Properties/AssignChanged.h"

#include <algorithm>

namespace {
constexpr int kLineIdRole = Qt::UserRole + 1;
}

LyricsRowWindow::LyricsRowWindow(QObject *parent)
    : QAbstractListModel(parent)
{
}

void LyricsRowWindow::setLineCount(int count)
{
    if (!assignChanged(m_lineCount, std::max(count, 0)))
        return;
    Q_EMIT lineCountChanged();
    follow();
}

void LyricsRowWindow::setCentre(int centre)
{
    if (!assignChanged(m_centre, centre))
        return;
    Q_EMIT centreChanged();
    follow();
}

void LyricsRowWindow::setReach(int reach)
{
    if (!assignChanged(m_reach, std::max(reach, 0)))
        return;
    Q_EMIT reachChanged();
    follow();
}

void LyricsRowWindow::follow()
{
    // With 100 lines and a reach of 3, centre 10 gives 7 to 14, seven rows, and centre 1 gives 0
    // to 5. Clamping end from first leaves an empty range, not a reversed one, when the centre is
    // far outside the lines.
    const int first = std::clamp(m_centre - m_reach, 0, m_lineCount);
    const int end = std::clamp(m_centre + m_reach + 1, first, m_lineCount);
    if (first >= m_end || end <= m_first) {
        // Nothing in common: the old rows go and the new come, as two changes.
        if (m_end > m_first) {
            beginRemoveRows({}, 0, m_end - m_first - 1);
            m_first = m_end = first;
            endRemoveRows();
        } else {
            m_first = m_end = first;
        }
        if (end > first) {
            beginInsertRows({}, 0, end - first - 1);
            m_end = end;
            endInsertRows();
        }
        return;
    }
    // Lines in both ranges keep their rows: going from 7–14 to 8–15 removes row 0, then inserts
    // row 6. Row numbers count from m_first, so each step must update the bounds before the next
    // works out its rows.
    if (first > m_first) {
        beginRemoveRows({}, 0, first - m_first - 1);
        m_first = first;
        endRemoveRows();
    }
    if (end < m_end) {
        beginRemoveRows({}, end - m_first, m_end - m_first - 1);
        m_end = end;
        endRemoveRows();
    }
    if (first < m_first) {
        beginInsertRows({}, 0, m_first - first - 1);
        m_first = first;
        endInsertRows();
    }
    if (end > m_end) {
        beginInsertRows({}, m_end - m_first, end - m_first - 1);
        m_end = end;
        endInsertRows();
    }
}

int LyricsRowWindow::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_end - m_first;
}

QVariant LyricsRowWindow::data(const QModelIndex &index, int role) const
{
    if (role != kLineIdRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Computed from m_first, so a line keeps its id when rows before it come or go, and no
    // dataChanged() is needed.
    return m_first + index.row();
}

QHash<int, QByteArray> LyricsRowWindow::roleNames() const
{
    return {{kLineIdRole, QByteArrayLiteral("lineId")}};
}
