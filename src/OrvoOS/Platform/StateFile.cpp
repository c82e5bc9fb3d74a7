/*
 * Reads state files so that a missing one and an unreadable one stay distinct, and replaces them
 * whole. A write can first rename the old file to a free name, and ends there if the rename fails.
 */
#include "Platform/StateFile.h"

#include "Platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StateFile {

namespace {

bool isThere(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, hence the second test.
    return info.exists() || info.isSymLink();
}

} // namespace

Contents read(const QString &path)
{
    if (!isThere(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QByteArray(), true};
    return {file.readAll(), false};
}

QString damagedName(const QString &path, const QDateTime &now)
{
    return path + QStringLiteral(".damaged-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

Written write(const QString &path, const QByteArray &bytes, const QString &setAsideAs)
{
    Written result;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!setAsideAs.isEmpty()) {
        if (isThere(path)) {
            QString target = setAsideAs;
            // With the plain name and "-2" both taken, the file goes to "-3".
            for (int n = 2; isThere(target); ++n)
                target = setAsideAs + QLatin1Char('-') + QString::number(n);
            QFile file(path);
            if (!file.rename(target)) {
                result.error = file.errorString();
                return result;
            }
        }
        result.setAside = true;
    }
    // A value here is the error text; none means the write succeeded.
    if (const std::optional<QString> error = WholeFile::write(path, bytes)) {
        result.error = *error;
        return result;
    }
    result.saved = true;
    return result;
}

} // namespace StateFile
