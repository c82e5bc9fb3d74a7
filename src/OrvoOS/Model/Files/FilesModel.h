#pragma once

#include "Model/Files/FileItem.h"
#include "Model/Files/FileListModel.h"
#include "Model/Tags/FinderTag.h"
#include "Core/Clock/Clock.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ConfirmCenter;
class FileOperationQueue;
class FolderWatcher;
class HostFileSystem;
class TagStore;
class TrashIndex;
class UserDefaults;

// The result of listing one folder: its items sorted by name, or the host's error text; and the
// tag names of each of its items that carries any, by path, read with the items.
struct FolderListing
{
    QList<FileItem> items;
    std::optional<QString> error;
    QHash<QString, QStringList> tags;
};

// The one model of the file system behind the Files window, the desktop's file commands and the
// other apps' "show in Files" actions: the folder shown, its listing, history, selection and the
// view state several views share. Lives on the main thread; listings run on the thread pool, and
// every change to the disk runs on the model's one operation worker, in the order it was asked for.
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
    Q_PROPERTY(QUrl renaming READ renaming WRITE setRenaming NOTIFY renamingChanged)
    Q_PROPERTY(QVariant preview READ previewValue WRITE setPreviewValue NOTIFY previewChanged)
    Q_PROPERTY(QUrl contextItem READ contextItem WRITE setContextItem NOTIFY contextItemChanged)
    Q_PROPERTY(QUrl selectionAnchor READ selectionAnchor WRITE setSelectionAnchor NOTIFY selectionAnchorChanged)
    Q_PROPERTY(QString renamingTag READ renamingTagName WRITE setRenamingTag NOTIFY renamingTagChanged)
    Q_PROPERTY(QStringList hiddenPlaces READ hiddenPlacesList WRITE setHiddenPlacesList NOTIFY hiddenPlacesChanged)
    Q_PROPERTY(QVariant info READ infoValue WRITE setInfoValue NOTIFY infoChanged)
    Q_PROPERTY(int tagsVersion READ tagsVersion WRITE setTagsVersion NOTIFY tagsVersionChanged)
    // The raw value: "icons" or "list".
    Q_PROPERTY(QString viewMode READ viewModeRaw WRITE setViewModeRaw NOTIFY viewModeChanged)
    Q_PROPERTY(int trashCount READ trashCount NOTIFY trashCountChanged)
    Q_PROPERTY(QString tagView READ tagViewName NOTIFY currentChanged)

public:
    enum class ViewMode { icons, list };

    // Lists one folder; the model calls it off the main thread.
    using Lister = std::function<FolderListing(const QUrl &folder)>;
    // The files that carry a tag, for tag views.
    using TaggedFiles = std::function<QList<QUrl>(const QString &tag)>;
    // The items below scope, excluded's sub-tree left out, whose shown name holds the query (at
    // most 500, sorted by name). Runs off the main thread and ends early once stopped() is true.
    using Searcher = std::function<QList<FileItem>(const QString &scope, const QString &excluded,
        const QString &query, const std::function<bool()> &stopped)>;

    // What the model is handed: the clock its waits run on, the defaults that keep its view state,
    // the tag list its colours come from, the confirm centre it asks and reports through and the
    // disk its changes are made on.
    struct Services
    {
        Clock &clock;
        UserDefaults &defaults;
        TagStore &tags;
        ConfirmCenter &confirm;
        HostFileSystem &disk;
    };

    // Lists with the lister (FilesModel::list when empty). The composition root makes the
    // program's; tests build their own.
    FilesModel(Lister lister, const Services &services, QObject *parent = nullptr);
    ~FilesModel() override;

    // Exact host paths the file operations refuse to change.
    static const QSet<QString> &macProtected();

    // The standardised form of a location: no ".", "..", or trailing separators.
    static QUrl standardized(const QUrl &url);
    static bool samePlace(const QUrl &a, const QUrl &b);

    // One entry, read without following a symbolic link; none when it can't be read.
    static std::optional<FileItem> item(const QUrl &url);
    // A folder's entries without hidden ones (the Trash shows its hidden ones too), sorted by name
    // as a file browser shows them, with their tag names. Their kinds are left empty: typing every
    // entry would cost more than reading it, and the list model types the rows a view shows.
    static FolderListing list(const QUrl &folder);
    // The apps of the virtual Applications folder, in their order of declaration.
    static QList<FileItem> appEntries();
    // The name shown for a place: standard folders in the interface's language, "/" under the
    // host volume's label, anything else its last path component as it is.
    Q_INVOKABLE static QString displayName(const QUrl &url);
    // The name shown for an item: an app's and a standard folder's in the interface's language,
    // any other name exactly as it is on the disk.
    static QString shownName(const FileItem &item);
    // The icon of a file: 64 points, 128 pixels. The file is looked at on a worker, once per path;
    // until it has been, the result is null and iconReady(url) follows. Images are kept per icon,
    // so a path costs the name of its icon, not a picture.
    QImage icon(const QUrl &url);

    QUrl current() const { return m_current; }
    const QList<FileItem> &items() const { return m_items; }
    int itemCount() const { return int(m_items.size()); }
    QList<FileItem> visibleItems() const;
    FileListModel *visibleItemsModel() const { return m_visible; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    void setError(const QString &error);
    bool canGoBack() const { return !m_backStack.isEmpty(); }
    bool canGoForward() const { return !m_forwardStack.isEmpty(); }

    QSet<QUrl> selection() const { return m_selection; }
    void setSelection(const QSet<QUrl> &selection);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    std::optional<QList<FileItem>> searchResults() const { return m_searchResults; }
    void setSearchResults(const std::optional<QList<FileItem>> &results);
    QUrl renaming() const { return m_renaming; }
    void setRenaming(const QUrl &url);
    std::optional<FileItem> preview() const { return m_preview; }
    void setPreview(const std::optional<FileItem> &item);
    QUrl contextItem() const { return m_contextItem; }
    void setContextItem(const QUrl &url);
    QUrl selectionAnchor() const { return m_selectionAnchor; }
    void setSelectionAnchor(const QUrl &url);
    std::optional<QString> renamingTag() const { return m_renamingTag; }
    void setRenamingTag(const QString &tag);
    QSet<QString> hiddenPlaces() const { return m_hiddenPlaces; }
    void setHiddenPlaces(const QSet<QString> &places);
    std::optional<FileItem> info() const { return m_info; }
    void setInfo(const std::optional<FileItem> &item);
    int tagsVersion() const { return m_tagsVersion; }
    void setTagsVersion(int version);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    int trashCount() const { return m_trashCount; }
    QHash<QString, QString> trashOrigins() const;
    // The tag's name while a tag view is shown.
    std::optional<QString> tagView() const;

    void setTaggedFiles(TaggedFiles source) { m_taggedFiles = std::move(source); }
    void setSearcher(Searcher searcher) { m_searcher = std::move(searcher); }
    // The search of the disk; the kernel's views (/proc, /sys, /dev) are never entered.
    static QList<FileItem> findByName(const QString &scope, const QString &excluded, const QString &query,
        const std::function<bool()> &stopped);

    // The colours an item shows. The names come from the listing of the shown folder, which reads
    // them with its items; an item elsewhere is read from the disk here, once until tags change.
    QSet<FinderTag> tagsOf(const QUrl &url);
    // The colours as raw values, in the colours' order, for drawing: never reads the disk. An
    // item no listing has read shows none until its names are read on a worker; tagsVersion
    // moves then, so read it beside this to follow changes.
    Q_INVOKABLE QStringList tagColorsOf(const QUrl &url);
    // Adds the colour's tag to every item, or removes it when all of them carry it already. The
    // items are rewritten off the main thread; tagsVersion moves once they are.
    void toggleTag(FinderTag color, const QSet<QUrl> &urls);
    Q_INVOKABLE void toggleTag(const QString &color, const QList<QUrl> &urls);
    // Item tags or colours changed: everything showing colours redraws, a shown tag view re-lists.
    void tagsChanged();
    // The tag a tag-view place shows.
    static std::optional<QString> tagNameOf(const QUrl &url);

    Q_INVOKABLE void load();
    Q_INVOKABLE void goTo(const QUrl &url, bool recordHistory = true);
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void up();
    Q_INVOKABLE void reveal(const QUrl &url);
    Q_INVOKABLE void selectRange(const QUrl &to);
    Q_INVOKABLE void open(const FileItem &item);
    // Whether the Text Editor reads the file, by its extension in any case.
    Q_INVOKABLE static bool isTextDocument(const QUrl &url);
    // Hands the file to the Text Editor and brings the editor up.
    Q_INVOKABLE void openInTextEditor(const QUrl &url);

    // Changing items in place. A set of items is passed as a list; its order is the order of work.
    // Places the operations refuse to move, copy, duplicate, compress or trash.
    Q_INVOKABLE static bool isProtected(const QUrl &url);
    // Whether the item lies in the private Trash, at any depth.
    static bool isInTrash(const QUrl &url);
    // Whether the item lies directly in the private Trash: only such an item has a way back.
    static bool isDirectlyInTrash(const QUrl &url);
    // The private disk's standard folders; trashing from below them asks first.
    static const QList<QUrl> &importantFolders();
    // The name in the folder, or its first free numbered form ("Report 2.pdf"). Reads the disk.
    static QUrl unique(const HostFileSystem &disk, const QString &name, const QUrl &folder);
    // The first free copy name beside the item ("Report copy.pdf"). Reads the disk.
    static QUrl copyName(const HostFileSystem &disk, const QUrl &url);
    Q_INVOKABLE void newFolder();
    Q_INVOKABLE void rename(const FileItem &item, const QString &name);
    // As rename; renamed(the new location) follows once the item really has its new name.
    void rename(const FileItem &item, const QString &name, std::function<void(const QUrl &)> renamed);
    Q_INVOKABLE void duplicate(const QList<QUrl> &urls);
    Q_INVOKABLE void makeAlias(const QList<QUrl> &urls);
    Q_INVOKABLE void showOriginal(const QUrl &alias);
    // Zips the items beside the first of them; the archive appears when the tool has finished.
    Q_INVOKABLE void compress(const QList<QUrl> &urls);
    // The logical size of a file or of everything below a folder. Reads the disk; any thread.
    Q_INVOKABLE static qint64 size(const QUrl &url);

    // The Trash.
    Q_INVOKABLE void trash(const QList<QUrl> &urls);
    Q_INVOKABLE void requestTrash(const QList<QUrl> &urls);
    Q_INVOKABLE void requestDelete(const QList<QUrl> &urls);
    Q_INVOKABLE void requestEmptyTrash();
    Q_INVOKABLE void putBack(const QList<QUrl> &urls);
    Q_INVOKABLE void refreshTrash();

    // Moving and copying.
    Q_INVOKABLE bool canDrop(const QList<QUrl> &urls, const QUrl &folder) const;
    Q_INVOKABLE bool drop(const QList<QUrl> &urls, const QUrl &folder);
    // As drop, with the keys that were held when the files were dropped.
    bool drop(const QList<QUrl> &urls, const QUrl &folder, Qt::KeyboardModifiers held);
    Q_INVOKABLE void transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy);
    // Each item that arrived, as (where it came from, where it is now), once the transfer ran.
    using Arrivals = QList<std::pair<QUrl, QUrl>>;
    void transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy, std::function<void(const Arrivals &)> arrived);
    Q_INVOKABLE void copy(const QList<QUrl> &urls) const;
    Q_INVOKABLE void paste(bool move);
    Q_INVOKABLE bool canPaste() const;
    Q_INVOKABLE void selectAll();

    // The keys held during a drop; the platform's by default, tests give their own.
    using Modifiers = std::function<Qt::KeyboardModifiers()>;
    void setModifiers(Modifiers source) { m_modifiers = std::move(source); }
    // True while a change asked for has not yet run and been followed up.
    bool operationsPending() const;
    // Files' quit handler: the shown folder is no longer watched (until the next listing).
    void stopWatching();
    bool isWatching() const;
    // How many such changes there are; a quit waits for them.
    int pendingOperations() const;

Q_SIGNALS:
    void currentChanged();
    void itemsChanged();
    void loadingChanged();
    void errorChanged();
    void historyChanged();
    void selectionChanged();
    void searchChanged();
    void searchResultsChanged();
    void renamingChanged();
    void previewChanged();
    void contextItemChanged();
    void selectionAnchorChanged();
    void renamingTagChanged();
    void hiddenPlacesChanged();
    void infoChanged();
    void tagsVersionChanged();
    void viewModeChanged();
    void trashCountChanged();
    // Every change asked for has run and been followed up.
    void operationsFinished();

    // icon(url) has an image now.
    void iconReady(const QUrl &url);

    // What opening an item asks of the Text Editor and of the window table, and the sounds of the
    // Trash; the composition root connects them.
    void textDocumentOpenRequested(const QUrl &url);
    void appOpenRequested(AppID app);
    void soundRequested(const QString &file, double volume);

private:
    void setCurrent(const QUrl &url);
    void setItems(const QList<FileItem> &items);
    // As setItems, with the shown rows' edits worked out by the listing's worker.
    void setItems(const QList<FileItem> &items, const FileListModel::Edits &edits);
    void setLoading(bool loading);
    void applyListing(quint64 generation, const QUrl &folder, const FolderListing &listing,
        const FileListModel::Edits &edits = {});
    void applyTagListing(quint64 generation, const QString &tag, const QList<FileItem> &items);
    // The names known for a path without reading the disk.
    std::optional<QStringList> knownTagNames(const QString &path) const;
    void readWaitingTags();
    void watch(const QUrl &folder);
    void folderChanged();
    void refreshVisible();
    void openApp(AppID app);
    void runSearch();
    void createSandbox();
    // Typed text as searches compare it: trimmed of spaces and tabs, lower-cased.
    static QString normalizedQuery(const QString &text);

    // What a change on the worker hands back to the main thread.
    struct Outcome
    {
        QList<QUrl> placed;
        Arrivals arrivals;
        QStringList failures;
        int trashCount = 0;
    };
    // A new item and, when making it failed, why.
    using Made = std::pair<QUrl, std::optional<QString>>;
    void makeEach(const QList<QUrl> &urls, std::function<bool(const QUrl &)> keep,
        std::function<Made(HostFileSystem &, const QUrl &)> make);
    static QList<QUrl> distinct(const QList<QUrl> &urls);
    // isProtected, or the same entry as a protected place however the path reaches it. Reads the
    // disk: for the operation worker.
    static bool isProtectedPlace(const HostFileSystem &disk, const QUrl &url);
    static bool isOnPrivateDisk(const QUrl &url);
    // The number of items in the Trash, hidden ones included; the put-back records of items no
    // longer there are dropped. For the operation worker.
    static int readTrash(const HostFileSystem &disk, TrashIndex &index);
    // "The operation can’t be completed", once per failure.
    void reportFailures(const QStringList &failures);
    void ask(const QString &title, const QString &message, const QString &confirm, const QString &icon,
        std::function<void(FilesModel &)> action);
    // Drops the places from the selection; one lookup per selected item.
    void deselect(const QSet<QUrl> &places);
    void makeNewFolder(const QUrl &folder, qint64 from);
    bool canPasteHere() const;
    void deleteFromTrash(const QList<QUrl> &urls, std::function<void()> then = {});
    void setTrashCount(int count);

    QList<QUrl> selectionList() const;
    void setSelectionList(const QList<QUrl> &urls);
    QVariant previewValue() const;
    void setPreviewValue(const QVariant &value);
    QVariant infoValue() const;
    void setInfoValue(const QVariant &value);
    QStringList hiddenPlacesList() const;
    void setHiddenPlacesList(const QStringList &places);
    QString tagViewName() const { return tagView().value_or(QString()); }
    QString viewModeRaw() const;
    void setViewModeRaw(const QString &raw);
    QString renamingTagName() const { return m_renamingTag.value_or(QString()); }

    Lister m_lister;
    Clock &m_clock;
    HostFileSystem &m_disk;
    UserDefaults &m_defaults;
    TagStore &m_tags;
    ConfirmCenter &m_confirm;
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
    QUrl m_renaming;
    std::optional<FileItem> m_preview;
    QUrl m_contextItem;
    QUrl m_selectionAnchor;
    std::optional<QString> m_renamingTag;
    QSet<QString> m_hiddenPlaces;
    std::optional<FileItem> m_info;
    int m_tagsVersion = 0;
    // Tag names by path, as the latest listing and reads since found them; an item of
    // m_tagsListed, the folder listed, that is not there carries none.
    QHash<QString, QStringList> m_tagNames;
    QString m_tagsListed;
    // Items drawn before their names were known, read together on a worker; a read that started
    // before tags last changed is dropped.
    QSet<QString> m_tagReadsWaiting;
    QSet<QString> m_tagReadsRunning;
    quint64 m_tagReadGeneration = 0;
    // The pending or running name search; a result applies only while its generation is the latest.
    Scheduled m_searchTask;
    quint64 m_searchGeneration = 0;
    Searcher m_searcher = &FilesModel::findByName;
    // Set to stop the running search's walk: the text changed or the model went.
    std::shared_ptr<std::atomic_bool> m_searchStop;
    ViewMode m_viewMode = ViewMode::icons;
    FolderWatcher *m_watcher = nullptr;
    // Icon names by path, their images by name, and the paths being looked at.
    QHash<QString, QString> m_iconNames;
    QHash<QString, QImage> m_iconImages;
    QSet<QString> m_iconsPending;
    std::shared_ptr<TrashIndex> m_trashIndex;
    FileOperationQueue *m_operations = nullptr;
    Modifiers m_modifiers;
    int m_trashCount = 0;
    // Bumped by every listing started; a listing applies only when it is the latest one started.
    quint64 m_generation = 0;
    // The folder whose listing, the latest started, still runs; another load() asked meanwhile.
    QUrl m_listingFolder;
    bool m_relist = false;
    FileListModel *m_visible = nullptr;
};
