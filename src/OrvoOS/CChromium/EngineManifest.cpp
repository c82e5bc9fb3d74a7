/*
 * Decides whether an installation is exactly what its signed manifest lists. signedDigests checks
 * the signature over the manifest's raw bytes before parsing them, then yields a map from relative
 * path to SHA-256 text. verify holds that map against the files on disk, names first and contents
 * after. EngineCopy calls signedDigests alone, with bytes it has read itself.
 */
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
    // Without Hidden and System, dot files, sockets and broken links would be left out of the walk
    // and so go unnoticed instead of failing it.
    QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info = {};
        // lstat looks at a link itself, so a link to a folder or a regular file is refused below
        // as neither.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return false;
        if (S_ISDIR(info.st_mode))
            continue;
        if (!S_ISREG(info.st_mode))
            return false;
        // With root /e/12/Frameworks, 16 characters, the first 17 are cut and /e/12/Frameworks/a/b
        // becomes a/b, the form the manifest's keys take.
        files.insert(path.mid(root.size() + 1));
    }
    return true;
}

} // namespace

std::optional<Digests> signedDigests(const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey)
{
    if (manifest.isEmpty() || !EngineSignature::verify(publicKey, manifest, signature))
        return std::nullopt;
    const QJsonObject listed = QJsonDocument::fromJson(manifest).object().value(QStringLiteral("files")).toObject();
    // Text that is not JSON, or has no files object, also ends up as an empty object here.
    if (listed.isEmpty())
        return std::nullopt;
    Digests digests;
    for (auto entry = listed.constBegin(); entry != listed.constEnd(); ++entry) {
        if (!entry.value().isString())
            return std::nullopt;
        digests.insert(entry.key(), entry.value().toString().toLatin1());
    }
    return digests;
}

bool verify(const QString &frameworks, const QByteArray &publicKey)
{
    const auto digests = signedDigests(readSmall(frameworks + u'/' + manifestName, maxManifestBytes),
                                       readSmall(frameworks + u'/' + signatureName, 64), publicKey);
    if (!digests)
        return false;
    QSet<QString> present;
    if (!listFiles(frameworks, present))
        return false;
    present.remove(manifestName);
    present.remove(signatureName);
    // With equal counts, finding each listed name below also proves that nothing unlisted is
    // there; 3 listed and 4 present stops here, before any file is hashed.
    if (present.size() != digests->size())
        return false;
    for (auto entry = digests->constBegin(); entry != digests->constEnd(); ++entry) {
        if (!present.contains(entry.key()))
            return false;
        const auto digest = EngineSignature::sha256Hex(frameworks + u'/' + entry.key());
        if (!digest || *digest != entry.value())
            return false;
    }
    return true;
}

} // namespace EngineManifest
