#pragma once

#include "Core/Clock/Clock.h"
#include "Model/AppID.h"
#include "Model/Desktop/DesktopIconsModel.h"
#include "Model/Files/FileItem.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class FilesModel;
class FolderWatcher;
class UserDefaults;

// The model behind the icons on the desktop: the entries of the private disk's Desktop folder,
// which are selected, which one is renamed in place, and where each icon sits. Icons the user
// placed keep their place across launches ("desktop.positions", by file name); the others fill a
// grid from the right edge. Only the icons that fall on the layer are rows of icons(), so a folder
// of thousands costs the layer no more than the icons it draws. The folder is listed, laid out
// and compared with the rows shown off the main thread, and watched, so changes made anywhere
// show at once; a watch that loses the folder (renamed, deleted, replaced) is set again on the
// folder that then holds the place.
class DesktopFolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DesktopIconsModel *icons READ icons CONSTANT)
    Q_PROPERTY(QList<QUrl> selection READ selectionList WRITE setSelectionList NOTIFY selectionChanged)
    Q_PROPERTY(QUrl renaming READ renaming WRITE setRenaming NOTIFY renamingChanged)
    // The icon layer's size and the space kept free for the Dock at its bottom.
    Q_PROPERTY(QSizeF layerSize READ layerSize WRITE setLayerSize NOTIFY layerSizeChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
    // True while the layout changes because icons were placed, so the layer animates just that.
    Q_PROPERTY(bool placing READ placing NOTIFY placingChanged)

public:
    // The keys held at a drop; the platform's by default.
    using Modifiers = std::function<Qt::KeyboardModifiers()>;

    static constexpr const char *positionsKey = "desktop.positions";

    // Shows the folder (the private disk's Desktop by default); starts listing and watching it.
    DesktopFolder(FilesModel &files, UserDefaults &defaults, Clock &clock, const QUrl &folder = {},
                  QObject *parent = nullptr);
    ~DesktopFolder() override;

    QUrl folder() const { return m_folder; }
    DesktopIconsModel *icons() const { return m_icons; }
    // Every entry of the folder, drawn or not.
    const QList<FileItem> &items() const { return m_items; }
    QSet<QUrl> selection() const { return m_selection; }
    void setSelection(const QSet<QUrl> &selection);
    QUrl renaming() const { return m_renaming; }
    void setRenaming(const QUrl &url);
    QHash<QString, QPointF> positions() const { return m_positions; }
    QSizeF layerSize() const { return m_layerSize; }
    void setLayerSize(QSizeF size);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double inset);
    bool placing() const { return m_placing; }
    // The centre of every entry's icon, drawn or not.
    const QHash<QUrl, QPointF> &lastLayout() const { return m_lastLayout; }
    void setModifiers(Modifiers source) { m_modifiers = std::move(source); }
    // True while a listing runs.
    bool isListing() const { return m_listing; }
    bool isWatching() const;

    // Lists the folder again, off the main thread; selected items that are gone leave the selection.
    Q_INVOKABLE void reload();
    // Stores the centre of the icon of that file name.
    void setPosition(QPointF center, const QString &name);

    // Files dropped at a point of the layer. Icons already on the desktop move there (a selected
    // one brings the selection, keeping its arrangement); files from elsewhere are moved in, or
    // copied with Alt held at the drop, and land as a diagonal stack. False when nothing was taken.
    Q_INVOKABLE bool drop(const QList<QUrl> &urls, QPointF point);

    // A click on an icon: the icon alone becomes the selection, or with toggle it joins or leaves it.
    Q_INVOKABLE void click(const QUrl &url, bool toggle);
    // The wallpaper was clicked: nothing selected, no rename.
    Q_INVOKABLE void clear();
    // The icons a rubber band touches become the selection.
    Q_INVOKABLE void selectIn(QRectF band);
    // What a drag of the icon carries: the selection, the icon first, when the icon is selected;
    // the icon alone otherwise.
    Q_INVOKABLE QList<QUrl> dragged(const QUrl &url) const;
    // A double-click: a folder is shown in Files, anything else is opened by Files from the
    // Desktop folder; then Files comes to the front.
    Q_INVOKABLE void open(const QUrl &url);
    Q_INVOKABLE void startRename(const QUrl &url);
    // Renames to the text trimmed of spaces and tabs unless that is empty or unchanged; a renamed
    // icon keeps its place once the file has its new name. Ends the rename either way.
    Q_INVOKABLE void commitRename(const QUrl &url, const QString &text);
    Q_INVOKABLE void cancelRename();

Q_SIGNALS:
    void selectionChanged();
    void renamingChanged();
    void layerSizeChanged();
    void bottomInsetChanged();
    void placingChanged();
    void positionsChanged();
    // A listing came in.
    void reloaded();
    // Opening an item brings this app forward; the composition root connects it.
    void appOpenRequested(AppID app);

private:
    struct Listed;
    void apply(quint64 generation, const Listed &listed);
    void relayout();
    void relayout(const QList<FileItem> &items);
    // The layout's inputs changed: a listing laid out before is laid out again when it comes in.
    void layoutInputsChanged();
    void place(const QHash<QString, QPointF> &centers);
    void savePositions();
    void loadPositions();
    void arm();
    std::optional<FileItem> itemAt(const QUrl &url) const;
    QList<QUrl> selectionList() const;
    void setSelectionList(const QList<QUrl> &urls);

    FilesModel &m_files;
    UserDefaults &m_defaults;
    // The listing under way reads the files service's disk, so the folder waits for it at its end.
    QFuture<void> m_listed;
    QUrl m_folder;
    DesktopIconsModel *m_icons;
    QList<FileItem> m_items;
    QSet<QUrl> m_selection;
    QUrl m_renaming;
    QHash<QString, QPointF> m_positions;
    QHash<QUrl, QPointF> m_lastLayout;
    QSizeF m_layerSize;
    double m_bottomInset = 0;
    bool m_placing = false;
    Modifiers m_modifiers;
    // The watch on the folder, and on the folder holding it, which sees the folder come and go.
    FolderWatcher *m_watcher;
    FolderWatcher *m_parentWatcher;
    // The folder the watch was set on, as (device, inode); none when no folder was there.
    std::optional<std::pair<quint64, quint64>> m_watched;
    quint64 m_generation = 0;
    quint64 m_layoutInputs = 0;
    bool m_listing = false;
    bool m_relist = false;
};
