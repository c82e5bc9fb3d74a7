#pragma once

#include "Model/Files/FileItem.h"
#include "Model/Tags/FinderTag.h"
#include "Core/WorkScheduler/RunningWork.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ConfirmCenter;
class FileOperationQueue;
class GeneralPasteboard;
class HostFileSystem;
class TagStore;
class TrashIndex;

// The file operations of the system, one for the Files window, the desktop and every other app:
// new folders, renaming, duplicates, aliases, archives, the Trash, moving and copying, item tags,
// opening and icons. Every change to the disk runs on one operation worker, in the order it was
// asked for, through the host file system given; what a window shows of the outcome follows from
// the signals on the main thread.
class FileOperations : public QObject
{
    Q_OBJECT

    Q_PROPERTY(int trashCount READ trashCount NOTIFY trashCountChanged)
    Q_PROPERTY(int tagsVersion READ tagsVersion NOTIFY tagsVersionChanged)

public:
    // The tag list the colours come from, the confirm centre asked and reported through, the
    // disk the changes are made on, and the pasteboard files are copied to and pasted from.
    struct Services
    {
        TagStore &tags;
        ConfirmCenter &confirm;
        HostFileSystem &disk;
        GeneralPasteboard &pasteboard;
    };

    explicit FileOperations(const Services &services, QObject *parent = nullptr);
    ~FileOperations() override;

    HostFileSystem &disk() const { return m_disk; }

    // Changing items in place. A set of items is passed as a list; its order is the order of work.
    void newFolder(const QUrl &folder);
    Q_INVOKABLE void rename(const FileItem &item, const QString &name);
    // As rename; renamed(the new location) follows once the item really has its new name.
    void rename(const FileItem &item, const QString &name, std::function<void(const QUrl &)> renamed);
    Q_INVOKABLE void duplicate(const QList<QUrl> &urls);
    Q_INVOKABLE void makeAlias(const QList<QUrl> &urls);
    // Zips the items beside the first of them; the archive appears when the tool has finished.
    Q_INVOKABLE void compress(const QList<QUrl> &urls);

    // The Trash.
    Q_INVOKABLE void trash(const QList<QUrl> &urls);
    Q_INVOKABLE void requestTrash(const QList<QUrl> &urls);
    Q_INVOKABLE void requestDelete(const QList<QUrl> &urls);
    Q_INVOKABLE void requestEmptyTrash();
    Q_INVOKABLE void putBack(const QList<QUrl> &urls);
    Q_INVOKABLE void refreshTrash();
    int trashCount() const { return m_trashCount; }
    QHash<QString, QString> trashOrigins() const;

    // Moving and copying.
    Q_INVOKABLE bool canDrop(const QList<QUrl> &urls, const QUrl &folder) const;
    // Each item that arrived, as (where it came from, where it is now), once the transfer ran.
    using Arrivals = QList<std::pair<QUrl, QUrl>>;
    void transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy,
        std::function<void(const Arrivals &)> arrived = {});
    Q_INVOKABLE void copy(const QList<QUrl> &urls) const;
    // Whether the pasteboard offers files and the folder takes them; the offer's formats alone
    // tell, so asking never waits on the program that copied.
    bool canPaste(const QUrl &folder) const;
    // Copies or moves the pasteboard's files into the folder once they have been read, off the
    // main thread; arrived follows as for transfer.
    void paste(const QUrl &folder, bool move, std::function<void(const Arrivals &)> arrived = {});

    // Opening: a folder is shown, an app entry opens its window, a text document goes to the Text
    // Editor, an alias leads to its original, and anything else is previewed. Whether a file is an
    // alias, and where it leads, is read on a worker: the outcome follows when the disk answers.
    void open(const FileItem &item);
    Q_INVOKABLE static bool isTextDocument(const QUrl &url);
    // Hands the file to the Text Editor and brings the editor up.
    Q_INVOKABLE void openInTextEditor(const QUrl &url);
    // Shows the alias's original in Files once a worker has found it, or tells that it can't.
    void showOriginal(const QUrl &alias);

    // The colours of items for a menu about to open, by url. The names come from the listing of
    // the shown folder, which reads them with its items, and from earlier reads; the others are
    // read on a worker, waited for no longer than a quarter of a second altogether, so a disk that
    // hangs never holds the main thread. An item still unread by then counts as carrying none,
    // and its names arrive for the next menu.
    QHash<QUrl, QSet<FinderTag>> tagsForMenu(const QList<QUrl> &urls);
    // As tagsForMenu, for one item.
    QSet<FinderTag> tagsOf(const QUrl &url);
    // What a menu about to open shows of its items.
    struct MenuFacts
    {
        QHash<QUrl, QSet<FinderTag>> tags;
        // The item the menu is for is an alias whose original exists.
        bool leadsToOriginal = false;
    };
    // The colours of the items as tagsForMenu gives them and, within the same wait, whether the
    // item is an alias that leads to an original: a link into a disk that hangs holds the menu no
    // longer, and counts as leading nowhere.
    MenuFacts factsForMenu(const QList<QUrl> &urls, const QUrl &item);
    // The colours as raw values, in the colours' order, for drawing: never reads the disk. An
    // item no listing has read shows none until its names are read on a worker; tagsVersion
    // moves then, so read it beside this to follow changes.
    Q_INVOKABLE QStringList tagColorsOf(const QUrl &url);
    // Adds the colour's tag to every item, or removes it when all of them carry it already. The
    // items are rewritten off the main thread; tagsVersion moves once they are, and their new
    // names are known without another read.
    void toggleTag(FinderTag color, const QSet<QUrl> &urls);
    Q_INVOKABLE void toggleTag(const QString &color, const QList<QUrl> &urls);
    // Item tags or colours changed: everything showing colours redraws, a shown tag view re-lists.
    void tagsChanged();
    int tagsVersion() const { return m_tagsVersion; }
    // The tag names a listing of the folder read with its items, by path.
    void setListedTags(const QString &folder, const QHash<QString, QStringList> &tags);

    // The icon of a file: 64 points, 128 pixels. The file is looked at on a worker, once per path;
    // until it has been, the result is null and iconReady(url) follows. Images are kept per icon,
    // so a path costs the name of its icon, not a picture.
    QImage icon(const QUrl &url);

    // True while a change asked for has not yet run and been followed up.
    bool operationsPending() const;
    // How many such changes there are; a quit waits for them.
    int pendingOperations() const;

Q_SIGNALS:
    void trashCountChanged();
    void tagsVersionChanged();
    // Every change asked for has run and been followed up.
    void operationsFinished();
    void iconReady(const QUrl &url);

    // The disk changed: what shows a folder lists it again.
    void changed();
    // Items to select where they are shown: new items, or none. Only a view of onlyIn takes them
    // when it is given.
    void selectionRequested(const QList<QUrl> &items, const QUrl &onlyIn);
    // Items gone from where they were: a selection drops them.
    void itemsGone(const QSet<QUrl> &places);
    // A new folder to select and name.
    void folderMade(const QUrl &folder);
    // The folder to show, and the item in it to select when one is given.
    void showRequested(const QUrl &folder, const QUrl &item);
    void previewRequested(const FileItem &item);
    // Item tags changed: a tag view lists its items again.
    void itemTagsChanged();

    // What opening an item asks of the Text Editor and of the window table, and the sounds of the
    // Trash; the composition root connects them.
    void textDocumentOpenRequested(const QUrl &url);
    void appOpenRequested(AppID app);
    void soundRequested(const QString &file, double volume);
    // The put-back record couldn't be saved, first of a run of failures: until a save succeeds,
    // items put back after a restart go to Documents.
    void trashRecordNotSaved(const QString &reason);

private:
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
    // The number of items in the Trash, hidden ones included; the put-back records of items no
    // longer there are dropped. For the operation worker.
    static int readTrash(const HostFileSystem &disk, TrashIndex &index);
    // "The operation can’t be completed", once per failure.
    void reportFailures(const QStringList &failures);
    // Asked again with the same id, a question still up takes the new texts.
    void ask(const QString &title, const QString &message, const QString &confirm, const QString &icon,
        std::function<void(FileOperations &)> action, const QUuid &id = QUuid::createUuid());
    void makeNewFolder(const QUrl &folder, qint64 from);
    // Deletes the Trash items of the list, as the worker finds it when their turn comes; then
    // follows when every one of at least one item went.
    void deleteFromTrash(std::shared_ptr<const QList<QUrl>> urls, std::function<void()> then = {});
    // Asks to empty the Trash of the items listed, with its count.
    void askToEmptyTrash(const QUuid &id, int count, std::shared_ptr<const QList<QUrl>> contents);
    void setTrashCount(int count);
    void setTagsVersion(int version);
    // The names known for a path without reading the disk.
    std::optional<QStringList> knownTagNames(const QString &path) const;
    void readWaitingTags();
    // What a menu's read found by the end of its wait.
    struct MenuRead
    {
        QHash<QString, QStringList> names;
        bool leadsToOriginal = false;
    };
    // Reads the names on a worker, then follows the alias when one is given, and waits for them no
    // longer than the limit: what was read by then. The rest of the names reach learnTagNames when
    // the worker is done.
    MenuRead readForMenuWithin(const QStringList &paths, const QString &alias, std::chrono::milliseconds limit);
    // Where an item leads, looked at on a worker; found follows here.
    struct Original
    {
        bool isAlias = false;
        // None for an alias that leads nowhere.
        std::optional<QString> path;
        bool isFolder = false;
    };
    void findOriginal(const QString &path, std::function<void(const Original &)> found);
    // Keeps names a worker read, unless tags changed or a listing came in since it began; whether
    // any were new.
    bool learnTagNames(quint64 generation, const QHash<QString, QStringList> &names);
    void itemsRetagged(const QHash<QString, QStringList> &written);
    void openApp(AppID app);
    void createSandbox();

    TagStore &m_tags;
    ConfirmCenter &m_confirm;
    HostFileSystem &m_disk;
    GeneralPasteboard &m_pasteboard;
    int m_tagsVersion = 0;
    // Tag names by path, as the latest listing and reads since found them; an item of
    // m_tagsListed, the folder listed, that is not there carries none.
    QHash<QString, QStringList> m_tagNames;
    QString m_tagsListed;
    // Names written since the last listing arrived: a listing read before the write still holds
    // the old ones.
    QHash<QString, QStringList> m_tagsWrittenSinceListing;
    // Items drawn before their names were known, read together on a worker; a read that started
    // before tags last changed is dropped.
    QSet<QString> m_tagReadsWaiting;
    QSet<QString> m_tagReadsRunning;
    quint64 m_tagReadGeneration = 0;
    // Icon names by path, their images by name, and the paths being looked at.
    QHash<QString, QString> m_iconNames;
    QHash<QString, QImage> m_iconImages;
    QSet<QString> m_iconsPending;
    std::shared_ptr<TrashIndex> m_trashIndex;
    FileOperationQueue *m_operations = nullptr;
    int m_trashCount = 0;
    // Tag, alias, icon and opening reads on their lanes read the disk, which outlives these operations
    // only.
    RunningWork m_lookups;
};
