#pragma once

#include <QList>
#include <QObject>
#include <QString>

class HostFileSystem;

// The Text Editor's open documents. The Text Editor's quit handler saves them all, so quitting it,
// powering off and the program's end lose no edit the user made.
struct TextDocument
{
    // Empty for a document never saved to a file.
    QString filePath;
    QString text;
    bool edited = false;
};

class TextEditModel : public QObject
{
    Q_OBJECT

public:
    // Reads and writes documents on the disk, which outlives the model's workers.
    explicit TextEditModel(HostFileSystem &disk, QObject *parent = nullptr);

    QList<TextDocument> &documents() { return m_documents; }

    // Keeps a text file another app opened until the editor shows it: a file already open is not
    // opened twice. Its text is read on a worker and fills the document unless it was edited
    // meanwhile; documentsChanged follows each change.
    void openFile(const QString &filePath);

    // Saves every open document that has a file and unsaved changes; a document whose write fails
    // stays edited, and the answer is false.
    bool saveAll();

Q_SIGNALS:
    void documentsChanged();

private:
    HostFileSystem &m_disk;
    QList<TextDocument> m_documents;
};
