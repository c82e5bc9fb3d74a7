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

// The type's description in the language (a code of the system's, "zh-Hant"), or untranslated
// where the database has none in it.
QString commentIn(const QMimeType &type, const QString &language);

// A type's description as a kind is shown, in the system's language: its comment with the first
// letter in upper case, as kinds are written ("folder" reads "Folder", "PNG image" stays as it is).
QString kindText(const QMimeType &type);

} // namespace HostFs
