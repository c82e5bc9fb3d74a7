/*
 * Turns pointer positions into rows, and clicks and drags into changes of the model's selection
 * and rename state. The views hand in their geometry, and itemFrames and itemAt combine it with
 * the visible rows to place items. A marquee lasts over several calls: the first dragMarquee takes
 * the frames and the base selection, later ones select from these, and endMarquee must follow to
 * make the next drag start anew. Column texts go through formatters that are kept between calls.
 */
#include "Apps/Files/FilesContent.h"

#include "Apps/Files/FilesFolderMenu.h"
#include "Core/Localization/ByteCountText.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Files/FileListModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"

#include <QTimeZone>
#include <QtMath>

using namespace FilesContentLayout;

namespace {

// The gutter can cost a column: a list 390 wide has 378 left when it scrolls, under the 380 the
// date needs.
qreal usableWidth(qreal width, bool scrolls)
{
    return width - (scrolls ? kScrollerGutter : 0);
}

// The rows as the views see them; while the list applies edits they are not its items() yet.
QUrl urlAt(const FileListModel &list, int row)
{
    return list.data(list.index(row), FileListModel::UrlRole).toUrl();
}

QList<QUrl> urlsOf(const FileListModel &list)
{
    QList<QUrl> urls;
    const int count = list.rowCount();
    urls.reserve(count);
    for (int row = 0; row < count; ++row)
        urls.append(urlAt(list, row));
    return urls;
}

} // namespace

FilesContent::FilesContent(QObject *parent) : QObject(parent) {}

FilesModel *FilesContent::model()
{
    // The given model is held by a QPointer, so once it is destroyed this falls back to the
    // engine's.
    return m_given ? m_given.data() : m_model.of(this);
}

void FilesContent::setGridFrame(const QRectF &frame)
{
    if (assignChanged(m_grid.frame, frame))
        Q_EMIT geometryChanged();
}

void FilesContent::setColumns(int columns)
{
    if (assignChanged(m_grid.columns, columns))
        Q_EMIT geometryChanged();
}

void FilesContent::setListRows(const QRectF &rows)
{
    if (assignChanged(m_listRows, rows))
        Q_EMIT geometryChanged();
}

bool FilesContent::showsDate(qreal width, bool scrolls)
{
    return listColumns(usableWidth(width, scrolls)).date;
}

bool FilesContent::showsSize(qreal width, bool scrolls)
{
    return listColumns(usableWidth(width, scrolls)).size;
}

bool FilesContent::showsKind(qreal width, bool scrolls)
{
    return listColumns(usableWidth(width, scrolls)).kind;
}

QHash<QUrl, QRectF> FilesContent::itemFrames()
{
    FilesModel *files = model();
    if (!files)
        return {};
    // The index in this list is the position in the view, from which either branch computes a
    // frame.
    const QList<QUrl> urls = urlsOf(*files->visibleItemsModel());
    if (files->view().viewMode() == FilesViewState::ViewMode::icons)
        return m_grid.frames(urls);
    return listFrames(urls, m_listRows.topLeft(), m_listRows.width());
}

int FilesContent::itemAt(const QPointF &point)
{
    FilesModel *files = model();
    if (!files)
        return -1;
    const FileListModel &list = *files->visibleItemsModel();
    const qsizetype count = list.rowCount();
    // Only the row or grid line under the point can hold it.
    if (files->view().viewMode() == FilesViewState::ViewMode::list) {
        // The top edge must be tested before the division below: the cast cuts toward zero, so a
        // point 10 above the rows would give -10 / 22, which becomes row 0. The bottom needs no
        // test, since the row is compared with the count.
        if (point.x() < m_listRows.left() || point.x() > m_listRows.right() || point.y() < m_listRows.top())
            return -1;
        // A point 50 below the top gives 50 / 22, which is row 2.
        const qsizetype row = qsizetype((point.y() - m_listRows.top()) / kListRowHeight);
        return row < count ? int(row) : -1;
    }
    // At least 1, as in frameAt, so that the indexes tried here are those it places on this line.
    const int c = qMax(1, m_grid.columns);
    const qsizetype line = qsizetype(qFloor((point.y() - m_grid.frame.y() - kGridPadding) / kRowPitch));
    if (line < 0)
        return -1;
    for (qsizetype i = line * c; i < qMin(count, (line + 1) * c); ++i) {
        // The pitch includes the gaps between cells, so a point on the right line can still miss
        // them all and end as -1.
        if (m_grid.frameAt(i).contains(point))
            return int(i);
    }
    return -1;
}

QUrl FilesContent::dragUrl(int row)
{
    FilesModel *files = model();
    if (!files || row < 0 || row >= files->visibleItemsModel()->rowCount())
        return {};
    const FileItem item = files->visibleItemsModel()->get(row);
    // An empty URL stands for no drag, the same answer as for a row out of range.
    return item.app() ? QUrl() : item.url;
}

bool FilesContent::rowSelected(int row)
{
    FilesModel *files = model();
    if (!files || row < 0 || row >= files->visibleItemsModel()->rowCount())
        return false;
    return files->selection().contains(urlAt(*files->visibleItemsModel(), row));
}

void FilesContent::click(int row, int modifiers)
{
    FilesModel *files = model();
    if (!files || row < 0 || row >= files->visibleItemsModel()->rowCount())
        return;
    const QUrl url = urlAt(*files->visibleItemsModel(), row);
    const auto held = Qt::KeyboardModifiers(modifiers);
    // Shift is tested first, so with Shift and Ctrl both held the click extends the range. This
    // branch sets no anchor itself, while the other two move it to the clicked item.
    if (held.testFlag(Qt::ShiftModifier)) {
        files->selectRange(url);
    } else if (held.testFlag(Qt::ControlModifier)) {
        QSet<QUrl> selection = files->selection();
        // remove tells whether the URL was there, so one call both tests and deselects. The anchor
        // moves here even when the click took the item out of the selection.
        if (!selection.remove(url))
            selection.insert(url);
        files->setSelection(selection);
        files->view().setSelectionAnchor(url);
    } else {
        files->setSelection({url});
        files->view().setSelectionAnchor(url);
    }
    // A click on the item being renamed leaves its rename open; a click on another one ends it.
    if (files->view().renaming() != url)
        files->view().setRenaming(QUrl());
}

void FilesContent::open(int row)
{
    FilesModel *files = model();
    if (files && row >= 0 && row < files->visibleItemsModel()->rowCount())
        files->operations().open(files->visibleItemsModel()->get(row));
}

void FilesContent::clickEmpty()
{
    if (FilesModel *files = model()) {
        files->setSelection({});
        files->view().setRenaming(QUrl());
    }
}

void FilesContent::dragMarquee(const QPointF &start, const QPointF &current, int modifiers)
{
    FilesModel *files = model();
    // Once refused, the drag stays refused until endMarquee, even after the pointer leaves the
    // item it began on.
    if (!files || m_refused)
        return;
    // Only the first call of a drag gets here, as m_marquee is set below. Keeping these frames and
    // this base lets later calls work out the selection afresh, so a shrinking marquee lets go of
    // items it no longer meets, while those held from before with Ctrl stay.
    if (!m_marquee) {
        m_marqueeFrames = itemFrames();
        for (const QRectF &frame : std::as_const(m_marqueeFrames)) {
            if (frame.contains(start)) {
                m_refused = true;
                return;
            }
        }
        m_marqueeBase = Qt::KeyboardModifiers(modifiers).testFlag(Qt::ControlModifier) ? files->selection()
                                                                                         : QSet<QUrl>();
        files->view().setRenaming(QUrl());
    }
    // The drag can run in any direction; spanned puts the corners in order, so the rectangle has
    // no negative size.
    const QRectF rect = spanned(start, current);
    m_marquee = rect;
    m_lastMarquee = rect;
    Q_EMIT marqueeChanged();
    files->setSelection(marqueeSelection(m_marqueeFrames, rect, m_marqueeBase));
}

void FilesContent::endMarquee()
{
    // Cleared before the early return, because a refused drag never set m_marquee and would
    // otherwise block the next one.
    m_refused = false;
    if (!m_marquee)
        return;
    m_marquee.reset();
    Q_EMIT marqueeChanged();
}

void FilesContent::commitRename(int row, const QString &name)
{
    FilesModel *files = model();
    if (!files)
        return;
    // The row may be gone by the time the name is entered; the rename state is then cleared so
    // that it does not stay open without an item.
    if (row < 0 || row >= files->visibleItemsModel()->rowCount()) {
        files->view().setRenaming(QUrl());
        return;
    }
    files->rename(files->visibleItemsModel()->get(row), name);
}

void FilesContent::cancelRename()
{
    if (FilesModel *files = model())
        files->view().setRenaming(QUrl());
}

MenuItems FilesContent::folderMenu(const QPointF &at)
{
    FilesModel *files = model();
    // An item under the point is left to its own menu, so this one is empty there.
    if (!files || itemAt(at) >= 0)
        return {};
    return MenuItems{filesFolderMenu(*files)};
}

const FilesContent::ColumnFormats &FilesContent::columnFormats()
{
    SystemState *system = m_system.of(this);
    const RegionalSettings settings = system ? system->preferences().formats() : RegionalSettings();
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    // A change of either the settings or the zone rebuilds the whole set. The reference returned
    // lasts only until a later call rebuilds it, so callers should use it at once and not keep it.
    if (!m_columnFormats || m_columnFormats->settings != settings || m_columnFormats->zone != zone)
        m_columnFormats.reset(new ColumnFormats{settings, zone, ShortDateTimeFormat(settings), settings.locale().qlocale()});
    return *m_columnFormats;
}

QString FilesContent::dateText(const QVariant &modified)
{
    // A missing or unconvertible value becomes an invalid date, which shows as "--".
    const QDateTime date = modified.toDateTime();
    if (!date.isValid())
        return QStringLiteral("--");
    return columnFormats().dates.text(date);
}

QString FilesContent::sizeText(const QVariant &size, bool directory)
{
    // A directory shows "--" even when a size is given for it; a file of 0 bytes still gets a size
    // text.
    if (directory || !size.isValid())
        return QStringLiteral("--");
    return byteCountText(columnFormats().numbers, size.toLongLong());
}

#include "moc_FilesContent.cpp"
