#pragma once

#include "Model/Files/FileItem.h"
#include "Model/Files/FileListModel.h"
#include "Model/Files/FileListing.h"
#include "Core/Clock/Clock.h"
#include "Core/WorkScheduler/RunningWork.h"

#include <QObject>
#include <QSet>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class FileOperations;
class FilesViewState;
class FolderWatcher;

// The Files window's folder: the folder shown, its listing and search, the way back and forward,
// and the selection. Lives on the main thread; listings and searches run on the thread pool, and
// every change to the disk goes to the file operations, whose outcome it follows. What the window
// shows beside the folder is its view state.
class FilesModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl current READ current NOTIFY currentChanged)
    Q_PROPERTY(FileListModel *visibleItems READ visibleItemsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // How many items the folder holds, whatever a search filters.
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
    Q_PROPERTY(QList<QUrl> selection READ selectionList WRITE setSelectionList NOTIFY selectionChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString tagView READ tagViewName NOTIFY currentChanged)

public:
    // Lists one folder; the model calls it off the main thread.
    using Lister = std::function<FolderListing(const QUrl &folder)>;
    // The files that carry a tag, for tag views.
    using TaggedFiles = std::function<QList<QUrl>(const QString &tag)>;
    // The items below scope, excluded's sub-tree left out, whose shown name holds the query (at
    // most 500, sorted by name). Runs off the main thread and ends early once stopped() is true.
    using Searcher = std::function<QList<FileItem>(const QString &scope, const QString &excluded,
        const QString &query, const std::function<bool()> &stopped)>;
    // The keys held during a drop; the platform's by default, tests give their own.
    using Modifiers = std::function<Qt::KeyboardModifiers()>;

    // What the model is handed: the clock its waits run on, the file operations it asks for
    // changes and the view state it keeps beside the folder.
    struct Services
    {
        Clock &clock;
        FileOperations &operations;
        FilesViewState &view;
    };

    // Lists with the lister (FileListing::list when empty). The composition root makes the
    // program's; tests build their own.
    FilesModel(Lister lister, const Services &services, QObject *parent = nullptr);
    ~FilesModel() override;

    FileOperations &operations() const { return m_operations; }
    FilesViewState &view() const { return m_view; }

    QUrl current() const { return m_current; }
    const QList<FileItem> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    QList<FileItem> visibleItems() const;
    FileListModel *visibleItemsModel() const { return m_visible; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    bool canGoBack() const { return !m_backStack.isEmpty(); }
    bool canGoForward() const { return !m_forwardStack.isEmpty(); }
    QSet<QUrl> selection() const { return m_selection; }
    void setSelection(const QSet<QUrl> &selection);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    std::optional<QList<FileItem>> searchResults() const { return m_searchResults; }
    // The tag's name while a tag view is shown.
    std::optional<QString> tagView() const;

    void setTaggedFiles(TaggedFiles source) { m_taggedFiles = std::move(source); }
    void setSearcher(Searcher searcher) { m_searcher = std::move(searcher); }
    void setModifiers(Modifiers source) { m_modifiers = std::move(source); }

    Q_INVOKABLE void load();
    Q_INVOKABLE void goTo(const QUrl &url, bool recordHistory = true);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void up();
    Q_INVOKABLE void reveal(const QUrl &url);
    Q_INVOKABLE void selectRange(const QUrl &to);
    Q_INVOKABLE void selectAll();
    // The name shown for a place.
    Q_INVOKABLE static QString displayName(const QUrl &url);

    // Changes the shown folder asks for.
    Q_INVOKABLE void newFolder();
    // Renames the item; renamed(the new location) follows once it really has its new name.
    void rename(const FileItem &item, const QString &name, std::function<void(const QUrl &)> renamed = {});
    Q_INVOKABLE bool drop(const QList<QUrl> &urls, const QUrl &folder);
    // As drop, with the keys that were held when the files were dropped. Dragging one selected
    // item drags the whole selection.
    bool drop(const QList<QUrl> &urls, const QUrl &folder, Qt::KeyboardModifiers held);
    Q_INVOKABLE void paste(bool move);
    Q_INVOKABLE bool canPaste() const;

    // Files' quit handler: the shown folder is no longer watched (until the next listing).
    void stopWatching();
    bool isWatching() const;

Q_SIGNALS:
    void currentChanged();
    void itemsChanged();
    void loadingChanged();
    void errorChanged();
    void historyChanged();
    void selectionChanged();
    void searchChanged();
    void searchResultsChanged();

private:
    void setCurrent(const QUrl &url);
    void setItems(const QList<FileItem> &items);
    // As setItems, with the shown rows' edits worked out by the listing's worker.
    void setItems(const QList<FileItem> &items, const FileListModel::Edits &edits);
    void setLoading(bool loading);
    void setError(const QString &error);
    void setSearchResults(const std::optional<QList<FileItem>> &results);
    void applyListing(quint64 generation, const QUrl &folder, const FolderListing &listing,
        const FileListModel::Edits &edits = {});
    void applyTagListing(quint64 generation, const QString &tag, const QList<FileItem> &items);
    void watch(const QUrl &folder);
    void folderChanged();
    void refreshVisible();
    void runSearch();
    void followOperations();
    // Drops the places from the selection; one lookup per selected item.
    void deselect(const QSet<QUrl> &places);
    bool canPasteHere() const;
    // Typed text as searches compare it: trimmed of spaces and tabs, lower-cased.
    static QString normalizedQuery(const QString &text);

    QList<QUrl> selectionList() const;
    void setSelectionList(const QList<QUrl> &urls);
    QString tagViewName() const { return tagView().value_or(QString()); }

    Lister m_lister;
    Clock &m_clock;
    FileOperations &m_operations;
    FilesViewState &m_view;
    TaggedFiles m_taggedFiles;
    QUrl m_current;
    QList<FileItem> m_items;
    bool m_loading = false;
    std::optional<QString> m_error;
    QList<QUrl> m_backStack;
    QList<QUrl> m_forwardStack;
    QSet<QUrl> m_selection;
    QString m_search;
    std::optional<QList<FileItem>> m_searchResults;
    // The pending or running name search; a result applies only while its generation is the latest.
    Scheduled m_searchTask;
    quint64 m_searchGeneration = 0;
    Searcher m_searcher;
    // Set to stop the running search's walk: the text changed or the model went.
    std::shared_ptr<std::atomic_bool> m_searchStop;
    FolderWatcher *m_watcher = nullptr;
    Modifiers m_modifiers;
    // Bumped by every listing started; a listing applies only when it is the latest one started.
    quint64 m_generation = 0;
    // The folder whose listing, the latest started, still runs; another load() asked meanwhile.
    QUrl m_listingFolder;
    bool m_relist = false;
    FileListModel *m_visible = nullptr;
    // Listings and searches read the operations' disk, which outlives this model only.
    RunningWork m_work;
};
