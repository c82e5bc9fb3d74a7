#include "Model/TextEdit/TextEditModel.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/HostFileSystem.h"

#include <QIODevice>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The text of a regular file; a FIFO or device named like a document reads as nothing rather than
// holding the worker.
QString readText(const HostFileSystem &disk, const QString &filePath)
{
    const std::unique_ptr<QIODevice> file = disk.openToRead(filePath);
    return file ? QString::fromUtf8(file->readAll()) : QString();
}

} // namespace

TextEditModel::TextEditModel(HostFileSystem &disk, QObject *parent)
    : QObject(parent)
    , m_disk(disk)
{
}

bool TextEditModel::saveAll()
{
    bool saved = true;
    for (TextDocument &document : m_documents) {
        if (!document.edited || document.filePath.isEmpty())
            continue;
        if (!m_disk.writeWhole(document.filePath, document.text.toUtf8()))
            document.edited = false;
        else
            saved = false;
    }
    return saved;
}

void TextEditModel::openFile(const QString &filePath)
{
    for (const TextDocument &document : std::as_const(m_documents)) {
        if (document.filePath == filePath)
            return;
    }
    m_documents.append({filePath, QString(), false});
    Q_EMIT documentsChanged();
    const auto read = [disk = &m_disk, filePath] { return readText(*disk, filePath); };
    whenDone(QtConcurrent::run(read), this, [this, filePath](const QString &text) {
        for (TextDocument &document : m_documents) {
            if (document.filePath == filePath && !document.edited && document.text.isEmpty()) {
                document.text = text;
                Q_EMIT documentsChanged();
                return;
            }
        }
    });
}

#include "moc_TextEditModel.cpp"
