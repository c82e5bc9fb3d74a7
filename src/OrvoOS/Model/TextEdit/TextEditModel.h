#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The Text Editor's open documents. Power-off paths and quitting call saveAll() first, so no edit
// the user made is lost when the system goes away.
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
    static TextEditModel &shared();

    QList<TextDocument> &documents() { return m_documents; }

    // Saves every open document that has a file and unsaved changes; a document whose write fails
    // stays edited.
    void saveAll();

private:
    TextEditModel() = default;

    QList<TextDocument> m_documents;
};
