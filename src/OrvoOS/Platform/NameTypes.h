#pragma once

#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

namespace HostFs {

// The MIME type a file's name gives by the database's name patterns alone, as a listing types its
// entries. Asking the database costs more than reading the entry, so a name whose type only its
// tail from the first dot decides is typed once per tail. One instance serves one thread.
class NameTypes
{
public:
    QMimeType forName(const QString &name);

private:
    QMimeDatabase m_db;
    QHash<QString, QMimeType> m_byTail;
};

// A type's description as a kind is shown: the database's comment with its first letter in upper
// case, as kinds are written ("folder" reads "Folder", "PNG image" stays as it is).
QString kindText(const QMimeType &type);

} // namespace HostFs
