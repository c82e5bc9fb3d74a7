#pragma once

// Engine releases for the updater's tests: the fake engine packed as a signed release of a build,
// and the feed's answer offering an archive.

#include "EngineSigning.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace EngineReleases {

using namespace EngineSigning;

// The fake engine as an update of the given build, its manifest signed with the key.
inline QList<ZipEntry> engineFiles(int build, const QString &version, const Key &key)
{
    QTemporaryDir dir;
    const QString frameworks = dir.filePath("Frameworks");
    QDir().mkpath(frameworks);
    QFile::copy(QStringLiteral(ORVO_FAKE_FRAMEWORKS "/libWebdeck.so"), frameworks + "/libWebdeck.so");
    write(frameworks + "/ExplorerRuntime.plist", plist(build, version));
    signFolder(frameworks, key);
    QList<ZipEntry> entries{{"Frameworks/", {}, "dir"}};
    for (const QString &name : QDir(frameworks).entryList(QDir::Files))
        entries.append({"Frameworks/" + name, readAll(frameworks + '/' + name)});
    return entries;
}

inline QByteArray feed(int build, const QString &version, const QByteArray &archive, const QByteArray &signature,
                qint64 sizeDelta = 0)
{
    return QString::fromUtf8(R"({"release":{"build":%1,"version":"%2","size":%3,"sha256":"%4","signature":"%5"}})")
        .arg(build)
        .arg(version)
        .arg(archive.size() + sizeDelta)
        .arg(QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()))
        .arg(QString::fromLatin1(signature.toBase64()))
        .toUtf8();
}

} // namespace EngineReleases
