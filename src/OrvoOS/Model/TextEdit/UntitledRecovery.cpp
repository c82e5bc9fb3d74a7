/*
 * Saves untitled texts as one file each and reads the folder back into opened texts. The file name
 * carries both the format, through its extension, and the order, through its leading number, so no
 * index file is needed.
 */
#include "Model/TextEdit/UntitledRecovery.h"

#include "Core/TextFiles/TextFiles.h"
#include "Model/TextEdit/RichTextCodec.h"
#include "Platform/HostFileSystem.h"

#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace UntitledRecovery {

QStringList keep(HostFileSystem &disk, const RichTextCodec &codec, const QString &folder, const QList<Keeping> &texts)
{
    // Leaves before the folder is made, so an ending with nothing to keep writes nothing.
    if (texts.isEmpty())
        return {};
    // Without the folder no text can be written, so the same error is returned once for each text.
    if (const auto error = disk.makeFolders(folder))
        return QStringList(texts.size(), *error);
    // The order first, then a name no other ending took.
    const QString batch = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList errors;
    // The index is padded to four digits: the fourth text, i = 3, gets a name starting "0003",
    // which sorts before "0010" as plain text.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const Keeping &keeping = texts.at(i);
        const TextSnapshotData &text = keeping.text;
        const QString path = !keeping.path.isEmpty()
                                 ? keeping.path
                                 : folder + QLatin1Char('/')
                                       + QStringLiteral("%1 %2.%3")
                                             .arg(i, 4, 10, QLatin1Char('0'))
                                             .arg(batch, text.isRich ? QStringLiteral("rtf") : QStringLiteral("txt"));
        const QByteArray bytes = text.isRich ? codec.write(text.rich) : text.plain.toUtf8();
        // A failed write doesn't stop the loop; the remaining texts still get their chance.
        if (const auto error = disk.writeWhole(path, bytes))
            errors.append(*error);
    }
    return errors;
}

Found read(const HostFileSystem &disk, const RichTextCodec &codec, const QString &folder)
{
    // A folder that can't be listed counts as empty.
    QStringList names = disk.names(folder).value_or(QStringList());
    std::sort(names.begin(), names.end());
    Found found;
    for (const QString &name : std::as_const(names)) {
        // A write cut short leaves its partial under a hidden name.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        TextReading::Reading reading = TextReading::read(disk, path, TextFiles::isRich(QUrl::fromLocalFile(path)), codec,
                                                         TextReading::Caps::none);
        if (reading.opened)
            found.texts.append({path, *reading.opened});
        else
            found.unreadable.append(path);
    }
    return found;
}

} // namespace UntitledRecovery
