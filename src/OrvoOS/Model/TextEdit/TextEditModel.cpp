#include "Model/TextEdit/TextEditModel.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/HostFs.h"

#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of a regular file; a FIFO or device named like a document reads as nothing rather than
// holding the worker.
QString readText(const QString &filePath)
{
    const int fd = ::open(HostFs::encodePath(filePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
    }
    ::close(fd);
    return QString::fromUtf8(bytes);
}

} // namespace

TextEditModel::TextEditModel(QObject *parent)
    : QObject(parent)
{
}

bool TextEditModel::saveAll()
{
    bool saved = true;
    for (TextDocument &document : m_documents) {
        if (!document.edited || document.filePath.isEmpty())
            continue;
        QSaveFile file(document.filePath);
        if (file.open(QIODevice::WriteOnly) && file.write(document.text.toUtf8()) >= 0 && file.commit())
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
    whenDone(QtConcurrent::run([filePath] { return readText(filePath); }), this, [this, filePath](const QString &text) {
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
