#include "Model/TextEdit/UntitledRecovery.h"

#include "Core/TextFiles/TextFiles.h"
#include "Model/TextEdit/RichTextCodec.h"
#include "Platform/HostFileSystem.h"

#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace UntitledRecovery {

QStringList keep(HostFileSystem &disk, const RichTextCodec &codec, const QString &folder,
                 const QList<TextSnapshotData> &texts)
{
    if (texts.isEmpty())
        return {};
    if (const auto error = disk.makeFolders(folder))
        return QStringList(texts.size(), *error);
    // The order first, then a name no other ending took.
    const QString batch = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList errors;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const TextSnapshotData &text = texts.at(i);
        const QString name = QStringLiteral("%1 %2.%3")
                                 .arg(i, 4, 10, QLatin1Char('0'))
                                 .arg(batch, text.isRich ? QStringLiteral("rtf") : QStringLiteral("txt"));
        const QByteArray bytes = text.isRich ? codec.write(text.rich) : text.plain.toUtf8();
        if (const auto error = disk.writeWhole(folder + QLatin1Char('/') + name, bytes))
            errors.append(*error);
    }
    return errors;
}

QList<Recovered> read(const HostFileSystem &disk, const RichTextCodec &codec, const QString &folder)
{
    QStringList names = disk.names(folder).value_or(QStringList());
    std::sort(names.begin(), names.end());
    QList<Recovered> recovered;
    for (const QString &name : std::as_const(names)) {
        const QString path = folder + QLatin1Char('/') + name;
        TextReading::Reading reading = TextReading::read(disk, path, TextFiles::isRich(QUrl::fromLocalFile(path)), codec);
        if (reading.opened)
            recovered.append({path, *reading.opened});
    }
    return recovered;
}

} // namespace UntitledRecovery
