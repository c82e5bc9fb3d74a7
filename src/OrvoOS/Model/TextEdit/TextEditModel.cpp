/*
 * Runs the open text documents from reading to closing, and keeps unsaved texts for the next
 * start. A change schedules an autosave; a write takes a snapshot of the text, encodes and stores
 * it on a worker, then records the written revision and ends in endWrite(). File writes share
 * m_writer, whose single thread lands them in the order they were queued, while recovery copies go
 * through m_keeper. Work that comes back late finds its document through a QPointer, since the
 * document may have been closed meanwhile.
 */
#include "Model/TextEdit/TextEditModel.h"

#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Core/Logging/LogCategories.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/TextEdit/RichTextCodec.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/SaveNames.h"
#include "Model/TextEdit/TextContent.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextReading.h"
#include "Model/TextEdit/TextSnapshot.h"
#include "Model/TextEdit/UntitledRecovery.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Core/TextFiles/TextFiles.h"
#include "Platform/HostFileSystem.h"

#include <QTextDocument>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Counted from the latest change, because a new autosave replaces the pending one: changes at 0
// and 1000 ms lead to one write at 2200 ms.
constexpr qint64 kAutosaveDelayMs = 1200;

// Runs on a worker, so it works from the snapshot and leaves the live document alone. No value in
// the result means the text was written; a value is the error to show.
std::optional<QString> writeSnapshot(HostFileSystem &disk, const RichTextCodec &codec, const QString &path,
                                     const TextSnapshotData &taken)
{
    return disk.writeWhole(path, taken.isRich ? codec.write(taken.rich) : taken.plain.toUtf8());
}

// The target is chosen on the worker, so it travels back with the result for the document to take
// as its url.
struct Written
{
    QUrl target;
    std::optional<QString> error;
};

// Used where waiting ended before the disk gave a result, so there is no error text of its own to
// show.
QString noAnswer()
{
    return L(QStringLiteral("The disk didn’t answer in time."));
}

} // namespace

// One write's ending, told once: by its worker, or at its limit while the disk still holds it.
struct TextEditModel::WriteEnd
{
    Report report = Report::tell;
    Done done;
    // Holds the write in m_pendingWrites; letting go of it lowers the count.
    std::shared_ptr<void> counted;
    Scheduled limit;
    // Both the limit and the worker call endWrite() for the same write. The first sets this, and
    // the second then does nothing.
    bool told = false;
};

TextEditModel::TextEditModel(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // With one thread, an older snapshot queued first cannot land on top of a newer one. Recovery
    // has a pool of its own, so a save stuck on the disk does not hold it up.
    m_writer.setMaxThreadCount(1);
    m_keeper.setMaxThreadCount(1);
}

TextEditModel::~TextEditModel()
{
    // Tasks in these two pools hold bare pointers to the disk and the codec, so they must end
    // before the model does.
    m_writer.waitForDone();
    m_keeper.waitForDone();
}

QVariantList TextEditModel::documentList() const
{
    QVariantList list;
    list.reserve(m_documents.size());
    for (TextDocument *document : m_documents)
        list.append(QVariant::fromValue(document));
    return list;
}

// Falls back to the first document when no id is set or the id matches none, so this can give a
// document while currentIDText() is empty. Null only when no document is open.
TextDocument *TextEditModel::current() const
{
    for (TextDocument *document : m_documents) {
        if (m_currentID && document->id() == *m_currentID)
            return document;
    }
    return m_documents.isEmpty() ? nullptr : m_documents.first();
}

QString TextEditModel::currentIDText() const
{
    return m_currentID ? m_currentID->toString(QUuid::WithoutBraces) : QString();
}

void TextEditModel::setCurrentID(const std::optional<QUuid> &id)
{
    if (m_currentID == id)
        return;
    m_currentID = id;
    Q_EMIT currentChanged();
}

void TextEditModel::setCurrentIDText(const QString &id)
{
    // Text that is not a valid id parses to a null QUuid, which is still set; as no document
    // matches it, current() then gives the first one.
    setCurrentID(id.isEmpty() ? std::nullopt : std::optional<QUuid>(QUuid::fromString(id)));
}

RichTextController *TextEditModel::editor() const
{
    return m_editor;
}

void TextEditModel::setFormat(const TextFormat &format)
{
    if (m_format == format)
        return;
    m_format = format;
    Q_EMIT formatChanged();
}

void TextEditModel::add(TextDocument *document)
{
    // The lambda can hold the bare document pointer because the document is the sender: the
    // connection ends with it.
    connect(document, &TextDocument::changed, this, [this, document] { scheduleAutosave(document); });
    m_documents.append(document);
    Q_EMIT documentsChanged();
    // Set after the list is told, so whoever reacts to the new current id already finds the
    // document in the list.
    setCurrentID(document->id());
}

// Shows the document at once with an empty text marked as loading, then swaps in the real text
// when the worker has read it. A file that is already open is only made current; the url is
// standardized first so that both are compared in the same form.
void TextEditModel::open(const QUrl &url)
{
    const QUrl target = FilePlaces::standardized(url);
    for (TextDocument *document : std::as_const(m_documents)) {
        if (document->url() == target) {
            setCurrentID(document->id());
            return;
        }
    }

    // An empty untitled document makes way for the file, and comes back if the file can't be read.
    QPointer<TextDocument> replaced;
    if (m_documents.size() == 1 && m_documents.first()->url().isEmpty() && m_documents.first()->isEmpty()) {
        // Taken from the list directly, since remove() would delete the document and, with the
        // list now empty, close the window.
        replaced = m_documents.takeFirst();
        if (RichTextController *controller = m_controllers.take(replaced->id()))
            controller->deleteLater();
    }
    // Only a first guess from the name, for the empty text shown meanwhile; the kind found by the
    // read replaces it in setText().
    const bool richByName = TextFiles::isRich(target);
    auto *document
        = new TextDocument(target, richByName, TextContent::make(richByName, m_services.codec.defaultFont()), this);
    // Marked before it is added, so listeners see it as loading from the start. Until the mark is
    // lifted, write() and saveAll() pass over the document, as its empty text would otherwise
    // replace the file's.
    document->setLoading(true);
    add(document);

    QThread *home = thread();
    const auto read = [disk = &m_services.disk, codec = &m_services.codec, path = target.toLocalFile(), richByName,
                       home]() {
        TextReading::Reading reading = TextReading::read(*disk, path, richByName, *codec);
        // Qt lets an object be moved only by the thread it lives in, so the worker hands the text
        // to the model's thread itself; the model could not fetch it later.
        if (reading.opened)
            reading.opened->text->moveToThread(home);
        return reading;
    };
    whenDone(m_reads.track(QtConcurrent::run(&m_readers, read)), this,
             [this, document = QPointer<TextDocument>(document), replaced](const TextReading::Reading &reading) {
                 const std::optional<TextReading::Opened> &opened = reading.opened;
                 if (!document) {
                     // Closed while it was read.
                     if (replaced)
                         replaced->deleteLater();
                     return;
                 }
                 // The text goes in before loading ends, so that nobody is told the document is
                 // ready while it still holds the empty text.
                 if (opened) {
                     document->setText(opened->text, opened->isRich);
                     document->setLoading(false);
                     if (replaced)
                         replaced->deleteLater();
                     return;
                 }
                 const QString name = document->url().fileName();
                 remove(document);
                 if (replaced && m_documents.isEmpty())
                     add(replaced);
                 else if (replaced)
                     replaced->deleteLater();
                 m_services.confirm.inform(LF(QStringLiteral("“%@” can’t be opened"), {name}),
                                           TextReading::reason(reading.refusal));
             });
}

void TextEditModel::newDocument()
{
    add(new TextDocument(QUrl(), true, TextContent::make(true, m_services.codec.defaultFont()), this));
}

// A document with a file is written straight to it. An untitled one first goes through the file
// panel, whose answer leads to the other save() with a name and a folder.
void TextEditModel::save(TextDocument *document)
{
    if (!document)
        return;
    if (!document->url().isEmpty()) {
        write(document, Report::tell);
        return;
    }
    const bool rich = document->isRich();
    FolderPickerRequest request;
    request.mode = FolderPickerMode::save(SaveNames::proposed(rich));
    request.title
        = rich ? L(QStringLiteral("Saved as Rich Text (.rtf)")) : L(QStringLiteral("Saved as Plain Text (.txt)"));
    request.prompt = QStringLiteral("Save");
    const QString key = QStringLiteral("textedit.save");
    request.start = FilePanel::startFolder(m_services.defaults, key, m_services.documentsFolder);
    request.fallback = m_services.documentsFolder;
    request.rememberKey = key;
    // The panel stays open for as long as the user likes, so the model and the document are
    // checked again when the answer comes.
    request.done = [model = QPointer<TextEditModel>(this), document = QPointer<TextDocument>(document)](
                       const QList<QUrl> &urls) {
        if (!model || !document || urls.isEmpty())
            return;
        const QUrl chosen = urls.first();
        // Name and folder go separately because SaveNames::saved() may still change the name, for
        // example by adding an extension.
        model->save(document, chosen.fileName(), FilePlaces::parentOf(chosen));
    };
    request.cancelled = [] {};
    m_services.presentPanel(std::move(request));
}

void TextEditModel::save(TextDocument *document, const QString &name, const QUrl &folder)
{
    if (document)
        writeAs(document, SaveNames::saved(name, document->isRich()), folder);
}

// An untitled document goes at once if empty and otherwise after a question. One with a file goes
// at once if unedited; if edited, it is written first and removed only when that write succeeds.
void TextEditModel::close(TextDocument *document)
{
    if (!document || !m_documents.contains(document))
        return;
    if (document->url().isEmpty()) {
        if (document->isEmpty())
            remove(document);
        else
            askDiscard(document, L(QStringLiteral("It has never been saved. Its text will be lost.")));
        return;
    }
    if (!document->edited()) {
        remove(document);
        return;
    }
    // The first failed close reports the error and keeps the tab. Closing again tries the write
    // once more and, if that fails too, offers to discard, so a broken disk cannot keep the tab
    // open for good.
    const bool failedBefore = m_closeFailed.contains(document->id());
    // Quiet the second time because the discard question already carries the error; otherwise the
    // user would get two messages for one failure.
    write(document, failedBefore ? Report::quiet : Report::tell,
          [this, document = QPointer<TextDocument>(document), failedBefore](const std::optional<QString> &error) {
              if (!document)
                  return;
              if (!error) {
                  remove(document);
              } else if (failedBefore) {
                  askDiscard(document, LF(QStringLiteral("Its changes couldn’t be saved: %@. They will be lost."),
                                          {*error}));
              } else {
                  // The tab stays, still edited, so its text is not lost with the failed write.
                  m_closeFailed.insert(document->id());
              }
          });
}

void TextEditModel::remove(TextDocument *document)
{
    const qsizetype index = m_documents.indexOf(document);
    if (index < 0)
        return;
    if (RichTextController *controller = m_controllers.take(document->id()))
        controller->deleteLater();
    m_closeFailed.remove(document->id());
    m_snapshots.remove(document->id());
    // Drops the recovery copy too, or a text the user has closed would open again at the next
    // start.
    forgetKept(document);
    m_documents.removeAt(index);
    const bool wasCurrent = current() == document || (m_currentID && *m_currentID == document->id());
    Q_EMIT documentsChanged();
    // The neighbour before it becomes current: removing index 2 selects index 1, and removing
    // index 0 selects the document that has moved up to 0.
    if (wasCurrent) {
        if (m_documents.isEmpty())
            setCurrentID(std::nullopt);
        else
            setCurrentID(m_documents.at(std::max<qsizetype>(index - 1, 0))->id());
    }
    // Deleted from the event loop, as code further up the call stack may still be using the
    // pointer.
    document->deleteLater();
    if (m_documents.isEmpty() && m_services.closeWindow)
        m_services.closeWindow();
}

// Writes the edited documents that have a file and blocks until they land or saveAllWaitMs has
// passed. Untitled documents are left out, as are those still loading. Returns false if a text was
// not confirmed as written, after telling the user about each.
bool TextEditModel::saveAll()
{
    struct Saving
    {
        QPointer<TextDocument> document;
        qint64 revision = 0;
    };
    QList<Saving> saving;
    QList<std::pair<QString, TextSnapshotData>> texts;
    for (TextDocument *document : std::as_const(m_documents)) {
        if (document->url().isEmpty() || !document->edited() || document->loading())
            continue;
        texts.append({document->url().toLocalFile(), TextSnapshot::now(*document, m_services.codec)});
        // The revision comes from the snapshot itself, so the one recorded later is that of the
        // text really written.
        saving.append({document, texts.constLast().second.revision});
    }
    if (saving.isEmpty())
        return true;
    // On the one writer, after the writes under way: none of their older texts lands after these.
    const auto work = [disk = &m_services.disk, codec = &m_services.codec, texts = std::move(texts)] {
        QList<std::optional<QString>> errors;
        for (const auto &[path, taken] : texts)
            errors.append(writeSnapshot(*disk, *codec, path, taken));
        return errors;
    };
    const QFuture<QList<std::optional<QString>>> saved = QtConcurrent::run(&m_writer, work);
    // Shared because the callback below can run long after this function has returned and must
    // know whether the save was given up on.
    const auto overdue = std::make_shared<bool>(false);
    // Whenever they land, in time or not, the texts written read as saved.
    whenDone(saved, this, [this, saving, overdue](const QList<std::optional<QString>> &errors) {
        for (qsizetype i = 0; i < saving.size(); ++i) {
            if (saving.at(i).document && !errors.at(i))
                saving.at(i).document->setSavedRevision(saving.at(i).revision);
        }
        if (*overdue)
            --m_overdueSaves;
    });
    // A disk still holding a save given up on would hold this one behind it.
    const bool inTime = m_overdueSaves == 0 && m_writer.waitForDone(int(saveAllWaitMs));
    if (!inTime) {
        *overdue = true;
        ++m_overdueSaves;
    }
    const QList<std::optional<QString>> errors = inTime ? saved.result() : QList<std::optional<QString>>();
    bool allSaved = true;
    for (qsizetype i = 0; i < saving.size(); ++i) {
        TextDocument *document = saving.at(i).document;
        const std::optional<QString> error = inTime ? errors.at(i) : noAnswer();
        if (!error) {
            // Recorded here as well as in the callback, so that edited() is right as soon as this
            // returns; keepUnsaved() relies on that. The callback's second call with the same
            // revision is ignored.
            document->setSavedRevision(saving.at(i).revision);
            continue;
        }
        tellNotSaved(document, *error);
        allSaved = false;
    }
    return allSaved;
}

// Saves what can be saved to its own file, then puts the remaining unsaved texts in the recovery
// folder. It blocks, with one limited wait for each of the two steps.
void TextEditModel::keepUnsaved()
{
    // A second signal would keep the same texts again, and the next start would open them twice.
    if (m_keptUnsaved)
        return;
    m_keptUnsaved = true;
    saveAll();
    const QString &folder = m_services.recoveryFolder;
    QList<UntitledRecovery::Keeping> texts;
    for (const TextDocument *document : std::as_const(m_documents)) {
        // A file still being read is on its disk as it was.
        if (document->loading())
            continue;
        // A document with a file counts as unsaved only if saveAll() left it edited. An untitled
        // one counts as soon as it holds text.
        const bool unsaved = document->url().isEmpty() ? !document->isEmpty() : document->edited();
        const auto kept = m_kept.constFind(document->id());
        // An earlier copy with the same revision already holds this text, so it need not be
        // written again.
        const bool keptAsItIs = kept != m_kept.cend() && kept->revision == document->revision();
        if (!unsaved || keptAsItIs)
            continue;
        if (!document->url().isEmpty())
            qCWarning(lcTextEdit) << document->url().toLocalFile() << "could not be written; its text is kept in"
                                  << folder;
        // Passes on the path of an earlier copy of this text, or an empty path if it has none.
        texts.append({kept != m_kept.cend() ? kept->path : QString(), TextSnapshot::now(*document, m_services.codec)});
    }
    if (texts.isEmpty())
        return;
    const auto work = [disk = &m_services.disk, codec = &m_services.codec, folder, texts] {
        return UntitledRecovery::keep(*disk, *codec, folder, texts);
    };
    const QFuture<QStringList> keeping = QtConcurrent::run(&m_keeper, work);
    if (!m_keeper.waitForDone(int(saveAllWaitMs))) {
        qCWarning(lcTextEdit) << texts.size() << "texts could not be kept in" << folder << ": the disk didn't answer in time";
        return;
    }
    const QStringList errors = keeping.result();
    for (const QString &error : errors)
        qCWarning(lcTextEdit) << "A text could not be kept in" << folder << ":" << error;
    // Errors stand for the texts that failed: with three texts and one error, two are logged as
    // kept.
    if (errors.size() < texts.size())
        qCInfo(lcTextEdit) << "Kept" << texts.size() - errors.size() << "texts in" << folder << "for the next start";
}

// Reads the recovery folder on the keeper's thread and opens what it finds as untitled documents.
// The copies stay on the disk until the document is saved under a name or removed.
void TextEditModel::reopenKept()
{
    QThread *home = thread();
    const auto read = [disk = &m_services.disk, codec = &m_services.codec, folder = m_services.recoveryFolder, home] {
        UntitledRecovery::Found found = UntitledRecovery::read(*disk, *codec, folder);
        for (const UntitledRecovery::Recovered &text : std::as_const(found.texts))
            text.opened.text->moveToThread(home);
        return found;
    };
    whenDone(QtConcurrent::run(&m_keeper, read), this, [this](const UntitledRecovery::Found &found) {
        for (const UntitledRecovery::Recovered &text : found.texts) {
            auto *document = new TextDocument(QUrl(), text.opened.isRich,
                                              TextContent::make(text.opened.isRich, m_services.codec.defaultFont()), this);
            document->setText(text.opened.text, text.opened.isRich);
            add(document);
            // Ties the document to its copy at the present revision. While that stays the same,
            // keepUnsaved() skips the text; after an edit it is kept again with this path.
            m_kept.insert(document->id(), {text.path, document->revision()});
        }
        if (!found.texts.isEmpty())
            Q_EMIT keptTextReopened();
        if (!found.unreadable.isEmpty()) {
            qCWarning(lcTextEdit) << "Kept texts could not be read:" << found.unreadable;
            Q_EMIT keptTextUnreadable(m_services.recoveryFolder);
        }
    });
}

void TextEditModel::forgetKept(TextDocument *document)
{
    const auto kept = m_kept.constFind(document->id());
    if (kept == m_kept.cend())
        return;
    // The path is copied into the task, as the entry is erased right after. On the keeper's single
    // thread, the removal comes after recovery work queued before it.
    m_keeper.start([disk = &m_services.disk, path = kept->path] { disk->remove(path); });
    m_kept.erase(kept);
}

TextDocument *TextEditModel::unsavedUntitled() const
{
    for (TextDocument *document : m_documents) {
        if (document->url().isEmpty() && !document->isEmpty())
            return document;
    }
    return nullptr;
}

// True means nothing stands in the way. Otherwise the caller has to stay, and one document is
// asked about per call: with two unsaved untitled texts, the second comes up only at a further
// call, after the first is discarded.
bool TextEditModel::askBeforeLeaving()
{
    TextDocument *document = unsavedUntitled();
    if (!document)
        return true;
    setCurrentID(document->id());
    askDiscard(document, L(QStringLiteral("It has never been saved. Its text will be lost.")));
    return false;
}

RichTextController *TextEditModel::controller(TextDocument *document)
{
    if (!document)
        return nullptr;
    // One controller per document, made when first asked for and kept until the document leaves
    // the list. Asking for it also makes it the current editor.
    RichTextController *&controller = m_controllers[document->id()];
    if (!controller)
        controller = new RichTextController(*this, document, this);
    if (m_editor != controller) {
        m_editor = controller;
        Q_EMIT editorChanged();
    }
    return controller;
}

void TextEditModel::takeSnapshot(TextDocument *document, std::function<void(const TextSnapshotData &taken)> taken)
{
    QPointer<TextSnapshot> &running = m_snapshots[document->id()];
    // Requests that come while a copy is still being made share it. A finished copy may lack later
    // changes, so a new one is started then.
    if (!running || running->copied())
        running = new TextSnapshot(*document, m_services.codec, m_writer);
    running->whenTaken(std::move(taken));
}

void TextEditModel::write(TextDocument *document, Report report, Done done)
{
    if (document->url().isEmpty() || document->loading()) {
        // An empty string is still a value, so the caller takes this as a failed write and does
        // not treat the text as saved.
        if (done)
            done(QString());
        return;
    }
    // startWrite() runs while the arguments are built, before the snapshot starts, so the time
    // limit and the pending count cover the copying as well as the disk.
    takeSnapshot(document, [this, document = QPointer<TextDocument>(document), path = document->url().toLocalFile(),
                            end = startWrite(document, report, std::move(done))](const TextSnapshotData &taken) {
        // A save that finished meanwhile (saveAll) wrote this text or a newer one: writing it now
        // would take the newer one back.
        if (document && taken.revision <= document->savedRevision()) {
            // Ends without an error, since the disk already holds this text or a newer one.
            endWrite(document, end, std::nullopt);
            return;
        }
        const auto work = [disk = &m_services.disk, codec = &m_services.codec, path, taken] {
            return writeSnapshot(*disk, *codec, path, taken);
        };
        whenDone(QtConcurrent::run(&m_writer, work), this,
                 [this, document, revision = taken.revision, end](const std::optional<QString> &error) {
                     // Records the revision that was copied, not the present one: copied at 7 and
                     // typed on to 9, the document stays edited. This also holds for a write that
                     // lands after its limit, when endWrite() has nothing left to tell.
                     if (document && !error)
                         document->setSavedRevision(revision);
                     endWrite(document, end, error);
                 });
    });
}

void TextEditModel::writeAs(TextDocument *document, const QString &name, const QUrl &folder)
{
    takeSnapshot(document, [this, document = QPointer<TextDocument>(document), name, folder,
                            end = startWrite(document, Report::tell, {})](const TextSnapshotData &taken) {
        const auto work = [disk = &m_services.disk, codec = &m_services.codec, name, folder, taken] {
            // The name is picked on the writer's thread just before the write. Of two saves queued
            // under the same name, the second looks only after the first has finished its write.
            const QUrl target = FilePlaces::unique(*disk, name, folder);
            return Written{target, writeSnapshot(*disk, *codec, target.toLocalFile(), taken)};
        };
        whenDone(QtConcurrent::run(&m_writer, work), this,
                 [this, document, revision = taken.revision, end](const Written &written) {
                     if (document) {
                         document->setUrl(written.target);
                         if (!written.error) {
                             document->setSavedRevision(revision);
                             // The text now has a file of its own; its recovery copy would come
                             // back as a second, untitled document.
                             forgetKept(document);
                         }
                     }
                     endWrite(document, end, written.error);
                 });
    });
}

std::shared_ptr<TextEditModel::WriteEnd> TextEditModel::startWrite(TextDocument *document, Report report, Done done)
{
    auto end = std::make_shared<WriteEnd>();
    end->report = report;
    end->done = std::move(done);
    end->counted = countWrite();
    // Reports a write the disk has not answered within writeLimitMs. The write itself is not
    // stopped and may still land.
    end->limit = m_services.clock.after(writeLimitMs, this,
                                        [this, document = QPointer<TextDocument>(document), end] {
                                            endWrite(document, end, noAnswer());
                                        });
    return end;
}

void TextEditModel::endWrite(TextDocument *document, const std::shared_ptr<WriteEnd> &end,
                             const std::optional<QString> &error)
{
    if (std::exchange(end->told, true))
        return;
    // The timer and the count are released before the document is checked, so a write whose
    // document was closed does not stay pending.
    end->limit.cancel();
    end->counted.reset();
    if (!document)
        return;
    if (error && end->report == Report::tell)
        tellNotSaved(document, *error);
    // Told before done runs, because done may remove the document. A quiet report leaves out only
    // the message to the user; this signal and done still follow.
    Q_EMIT written(document, !error);
    if (end->done)
        end->done(error);
}

std::shared_ptr<void> TextEditModel::countWrite()
{
    ++m_pendingWrites;
    // A shared pointer made with a deleter runs it even for a null pointer, so the count falls
    // when the last copy goes. The QPointer covers a copy that outlives the model.
    return std::shared_ptr<void>(nullptr, [model = QPointer<TextEditModel>(this)](void *) {
        if (model)
            --model->m_pendingWrites;
    });
}

void TextEditModel::askDiscard(TextDocument *document, const QString &message)
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = LF(QStringLiteral("Discard “%@”?"), {document->displayName()});
    request.message = message;
    request.confirm = L(QStringLiteral("Discard"));
    request.icon = QStringLiteral("trash");
    request.cancellable = true;
    // Only this action removes the document; cancelling leaves it as it was. The question may
    // outlast both the model and the document, so both are checked.
    request.action = [model = QPointer<TextEditModel>(this), document = QPointer<TextDocument>(document)] {
        if (model && document)
            model->remove(document);
    };
    m_services.confirm.setRequest(std::move(request));
}

void TextEditModel::tellNotSaved(TextDocument *document, const QString &error)
{
    m_services.confirm.inform(LF(QStringLiteral("“%@” couldn’t be saved"), {document->displayName()}), error);
}

void TextEditModel::scheduleAutosave(TextDocument *document)
{
    // An untitled document has no file to write to; its text waits for a named save or for
    // keepUnsaved().
    if (document->url().isEmpty())
        return;
    // Setting the new autosave cancels the pending one, so steady typing keeps pushing the write
    // back. The bare document pointer is fine in the callback, as the document cancels its
    // autosave when destroyed.
    document->setAutosave(m_services.clock.after(kAutosaveDelayMs, document, [this, document] {
        write(document, Report::tell);
    }));
}

#include "moc_TextEditModel.cpp"
