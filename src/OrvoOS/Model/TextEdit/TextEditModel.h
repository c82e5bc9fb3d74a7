#pragma once

#include "Core/WorkScheduler/RunningWork.h"
#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/TextEdit/TextFormat.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QUrl>
#include <QUuid>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

Q_MOC_INCLUDE("Model/TextEdit/TextDocument.h")
Q_MOC_INCLUDE("Model/TextEdit/RichTextController.h")

class Clock;
class ConfirmCenter;
class FontCatalog;
class HostFileSystem;
class RichTextCodec;
class RichTextController;
class TextDocument;
class TextSnapshot;
struct TextSnapshotData;
class UserDefaults;

// The Text Editor's open documents in tab order, the one on screen, and the formatting of its
// selection. Files are read, encoded and written on workers, one write at a time in the order
// asked; a document with a file is written 1.2 s after its last change, and a write that is no
// newer than what is already written is dropped. Failures are told through the confirm centre, and
// so is a write the disk keeps past its limit: it may still land, and then its text reads as saved.
class TextEditModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QVariantList documents READ documentList NOTIFY documentsChanged)
    Q_PROPERTY(QString currentID READ currentIDText WRITE setCurrentIDText NOTIFY currentChanged)
    Q_PROPERTY(TextDocument *current READ current NOTIFY currentChanged)
    Q_PROPERTY(TextFormat format READ format NOTIFY formatChanged)
    Q_PROPERTY(RichTextController *editor READ editor NOTIFY editorChanged)

public:
    // The longest saveAll() waits for the disk, on the caller's thread, before it calls the
    // documents not saved; while a write it gave up on is still held, it waits no more.
    static constexpr qint64 saveAllWaitMs = 5000;
    // The longest a write (autosave, save, close) may take before it is told as not saved and no
    // longer keeps a quit waiting.
    static constexpr qint64 writeLimitMs = 10000;

    struct Services
    {
        HostFileSystem &disk;
        const RichTextCodec &codec;
        // The installed fonts the format bar offers.
        const FontCatalog &fonts;
        ConfirmCenter &confirm;
        UserDefaults &defaults;
        Clock &clock;
        // Shows the file panel's request.
        std::function<void(FolderPickerRequest)> presentPanel;
        // Where the save panel starts the first time.
        QUrl documentsFolder;
        // Closes the Text Editor's window once its last document is gone.
        std::function<void()> closeWindow;
        // Where text the disk does not hold is kept when the program is ended without asking.
        QString recoveryFolder;
    };

    explicit TextEditModel(Services services, QObject *parent = nullptr);
    ~TextEditModel() override;

    QList<TextDocument *> documents() const { return m_documents; }
    // The same, for the views.
    QVariantList documentList() const;
    // The document on screen: the one named by the current id, else the first; null when none.
    TextDocument *current() const;
    QString currentIDText() const;
    void setCurrentID(const std::optional<QUuid> &id);
    void setCurrentIDText(const QString &id);
    TextFormat format() const { return m_format; }
    void setFormat(const TextFormat &format);
    // The controller of the document on screen, which every formatting command reaches.
    RichTextController *editor() const;
    const FontCatalog &fonts() const { return m_services.fonts; }

    // Selects the file's tab when it is open; otherwise its tab opens at once, empty, while the
    // file is read on a worker. A read that fails removes the tab, puts back the empty untitled
    // document it replaced, and says the file can't be opened.
    Q_INVOKABLE void open(const QUrl &url);
    Q_INVOKABLE void newDocument();
    // Writes a document with a file; asks where with the file panel for an untitled one.
    Q_INVOKABLE void save(TextDocument *document);
    // Names an untitled document from the panel's answer, never replacing a file, and writes it.
    void save(TextDocument *document, const QString &name, const QUrl &folder);
    // Asks before untitled text goes; writes a changed document with a file first, and keeps its
    // tab when that write fails. A second close of it writes again and, failing again, asks.
    Q_INVOKABLE void close(TextDocument *document);
    void remove(TextDocument *document);
    // Writes every changed document that has a file, after the writes under way, and waits for
    // it at most saveAllWaitMs; false when a write failed or did not end in time, which is told as
    // a failed write is. Untitled text is left as it is.
    Q_INVOKABLE bool saveAll();
    // Writes under way: their text being taken, waiting for the disk or being written.
    int pendingWrites() const { return m_pendingWrites; }

    // For an ending nobody can be asked about, once: saves what it can as saveAll() does, then
    // keeps every text the disk does not hold (untitled text, and edits whose file could not be
    // written) in the recovery folder, waiting for it at most saveAllWaitMs. What can't be kept is
    // told in the log.
    void keepUnsaved();
    // Opens, as untitled documents, the texts an earlier ending kept, read on a worker. Each kept
    // file stays until its document is saved under a name or closed, so a crash before then loses
    // nothing.
    void reopenKept();

    // The first untitled document holding text; none when every text has a file or is empty.
    TextDocument *unsavedUntitled() const;
    // For a way out of the system: false, with the discard question put for the first untitled
    // document holding text, when one exists; its Discard removes it, and the user starts again.
    bool askBeforeLeaving();

    // The document's one controller, made on first use, which from now on is the editor.
    Q_INVOKABLE RichTextController *controller(TextDocument *document);

Q_SIGNALS:
    void documentsChanged();
    void currentChanged();
    void formatChanged();
    void editorChanged();
    // A write finished, or was told as not saved at its limit; for tests and callers that wait for
    // the disk.
    void written(TextDocument *document, bool succeeded);
    // Texts an earlier ending kept are open again.
    void keptTextReopened();
    // Texts an earlier ending kept could not be read; their files stay in the folder.
    void keptTextUnreadable(const QString &folder);

private:
    using Done = std::function<void(const std::optional<QString> &error)>;
    enum class Report { tell, quiet };
    struct WriteEnd;
    // A text kept for the next start: its file, and the revision that file holds.
    struct Kept
    {
        QString path;
        qint64 revision = 0;
    };

    void add(TextDocument *document);
    // The document's text for a write, taken over several turns of the event loop; a write asked
    // for while a snapshot is being copied shares it.
    void takeSnapshot(TextDocument *document, std::function<void(const TextSnapshotData &taken)> taken);
    void write(TextDocument *document, Report report, Done done = {});
    void writeAs(TextDocument *document, const QString &name, const QUrl &folder);
    // Counts a write and starts its limit.
    std::shared_ptr<WriteEnd> startWrite(TextDocument *document, Report report, Done done);
    // Tells how the write ended, once: from its worker, or at its limit.
    void endWrite(TextDocument *document, const std::shared_ptr<WriteEnd> &end, const std::optional<QString> &error);
    // The document's text is on its disk, or gone for good: its kept file goes.
    void forgetKept(TextDocument *document);
    void askDiscard(TextDocument *document, const QString &message);
    void tellNotSaved(TextDocument *document, const QString &error);
    void scheduleAutosave(TextDocument *document);
    // Counts a write until the last step that holds it lets it go.
    std::shared_ptr<void> countWrite();

    Services m_services;
    QList<TextDocument *> m_documents;
    std::optional<QUuid> m_currentID;
    TextFormat m_format;
    QHash<QUuid, RichTextController *> m_controllers;
    QPointer<RichTextController> m_editor;
    // Documents whose close could not write them: the next close asks before their text goes.
    QSet<QUuid> m_closeFailed;
    QHash<QUuid, QPointer<TextSnapshot>> m_snapshots;
    QHash<QUuid, Kept> m_kept;
    int m_pendingWrites = 0;
    // Saves of everything given up on while the disk still holds them.
    int m_overdueSaves = 0;
    bool m_keptUnsaved = false;
    // One thread, so snapshots are read and writes land in the order they were asked.
    QThreadPool m_writer;
    // The recovery folder's own thread: a document's disk that stops answering never holds the
    // kept texts.
    QThreadPool m_keeper;
    // Threads of open()'s own, which read a file and build its text: a long RTF neither waits
    // behind the shared pool's work nor holds it up.
    QThreadPool m_readers;
    // Files being read for open(), which read the disk and codec this model was lent.
    RunningWork m_reads;
};
