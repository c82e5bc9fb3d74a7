#pragma once

#include "Apps/Files/FilesContentLayout.h"
#include "Core/Qml/EngineServices.h"
#include "Core/Regional/RegionalSettings.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FilesModel;
class SystemState;

// What the Files content area does with the pointer: clicks on items (Shift extends from the
// anchor, Ctrl toggles), a double click opens, a click on empty space clears the selection, and a
// drag from empty space draws the marquee. Items are hit through frames computed from the views'
// geometry (the grid's frame and columns, the list's first row), so the pointer needs no frame
// from any cell, and items the views have not built yet are hit too. Coordinates are the content
// area's own. The model is its engine's FilesModel.
class FilesContent : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The padded icon grid's frame, moving as it scrolls, and its column count.
    Q_PROPERTY(QRectF gridFrame READ gridFrame WRITE setGridFrame NOTIFY geometryChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY geometryChanged)
    // The list's first row: its top-left corner and the rows' width.
    Q_PROPERTY(QRectF listRows READ listRows WRITE setListRows NOTIFY geometryChanged)
    Q_PROPERTY(bool marqueeShown READ marqueeShown NOTIFY marqueeChanged)
    // The marquee's rectangle; kept where it was after the drag so that it fades out in place.
    Q_PROPERTY(QRectF lastMarquee READ lastMarquee NOTIFY marqueeChanged)

public:
    explicit FilesContent(QObject *parent = nullptr);

    // Works on this model rather than its engine's.
    void use(FilesModel &model) { m_given = &model; }

    QRectF gridFrame() const { return m_grid.frame; }
    void setGridFrame(const QRectF &frame);
    int columns() const { return m_grid.columns; }
    void setColumns(int columns);
    QRectF listRows() const { return m_listRows; }
    void setListRows(const QRectF &rows);
    bool marqueeShown() const { return m_marquee.has_value(); }
    QRectF lastMarquee() const { return m_lastMarquee; }

    Q_INVOKABLE static int gridColumns(qreal width) { return FilesContentLayout::gridColumns(width); }
    // The optional list columns for the list's width while it does or doesn't scroll.
    Q_INVOKABLE static bool showsDate(qreal width, bool scrolls);
    Q_INVOKABLE static bool showsSize(qreal width, bool scrolls);
    Q_INVOKABLE static bool showsKind(qreal width, bool scrolls);

    // The frames of the visible items in the shown view, by URL.
    QHash<QUrl, QRectF> itemFrames();
    // The row of the visible item at a point, or -1.
    Q_INVOKABLE int itemAt(const QPointF &point);

    // The file a drag from a row carries; none for an app entry, which can't be dragged.
    Q_INVOKABLE QUrl dragUrl(int row);
    // Whether the item of a row is selected; false outside the rows.
    Q_INVOKABLE bool rowSelected(int row);

    // A click on the item of a row, with the keys held (Qt modifiers) when it ended.
    Q_INVOKABLE void click(int row, int modifiers);
    Q_INVOKABLE void open(int row);
    // A click where no item is.
    Q_INVOKABLE void clickEmpty();

    // A drag from start to current; the keys held as it began decide whether the selection it
    // started from stays. A drag that starts on an item never draws a marquee.
    Q_INVOKABLE void dragMarquee(const QPointF &start, const QPointF &current, int modifiers);
    Q_INVOKABLE void endMarquee();

    // The in-place rename of a row's item ends with a name typed, or without one.
    Q_INVOKABLE void commitRename(int row, const QString &name);
    Q_INVOKABLE void cancelRename();

    // The context menu of the shown folder, for a right click at a point; none over an item, whose
    // menu is its own.
    Q_INVOKABLE MenuItems folderMenu(const QPointF &at);

    // The list's column texts: the date and time modified in the user's formats, the size in bytes
    // of a file; "--" when there is none.
    Q_INVOKABLE QString dateText(const QVariant &modified);
    Q_INVOKABLE QString sizeText(const QVariant &size, bool directory);

Q_SIGNALS:
    void geometryChanged();
    void marqueeChanged();

private:
    FilesModel *model();

    // The list's formatters, made again when the user's formats or the time zone change: ICU's
    // are slow to build and the list asks for texts row by row as it scrolls.
    struct ColumnFormats
    {
        RegionalSettings settings;
        QByteArray zone;
        ShortDateTimeFormat dates;
        QLocale numbers;
    };
    const ColumnFormats &columnFormats();

    EngineService<FilesModel> m_model;
    EngineService<SystemState> m_system;
    QPointer<FilesModel> m_given;
    FilesContentLayout::IconGridBox m_grid;
    QRectF m_listRows;

    std::optional<QRectF> m_marquee;
    QRectF m_lastMarquee;
    // The drag under way started on an item: it draws no marquee.
    bool m_refused = false;
    QSet<QUrl> m_marqueeBase;
    QHash<QUrl, QRectF> m_marqueeFrames;
    std::unique_ptr<ColumnFormats> m_columnFormats;
};
