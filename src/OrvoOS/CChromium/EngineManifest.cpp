#include "CChromium/EngineManifest.h"

#include "CChromium/EngineSignature.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace EngineManifest {

namespace {

constexpr qint64 kMaxManifestBytes = 1024 * 1024;

QByteArray readSmall(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return {};
    return file.read(limit + 1);
}

// Every regular file below root by its relative path; false when anything else is there.
bool listFiles(const QString &root, QSet<QString> &files)
{
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
            continue;
        if (!S_ISREG(info.st_mode))
            return false;
        files.insert(path.mid(root.size() + 1));
    }
    return true;
}

} // namespace

bool verify(const QString &frameworks, const QByteArray &publicKey)
{
    const QByteArray manifest = readSmall(frameworks + u'/' + manifestName, kMaxManifestBytes);
    const QByteArray signature = readSmall(frameworks + u'/' + signatureName, 64);
    if (manifest.isEmpty() || !EngineSignature::verify(publicKey, manifest, signature))
        return false;
    const QJsonObject listed = QJsonDocument::fromJson(manifest).object().value(QStringLiteral("files")).toObject();
    if (listed.isEmpty())
        return false;
    QSet<QString> present;
    if (!listFiles(frameworks, present))
        return false;
    present.remove(manifestName);
    present.remove(signatureName);
    if (present.size() != listed.size())
        return false;
    for (auto entry = listed.constBegin(); entry != listed.constEnd(); ++entry) {
        if (!present.contains(entry.key()) || !entry.value().isString())
            return false;
        const auto digest = EngineSignature::sha256Hex(frameworks + u'/' + entry.key());
        if (!digest || *digest != entry.value().toString().toLatin1())
            return false;
    }
    return true;
}

} // namespace EngineManifest
