#include "Model/TextEdit/TextEditModel.h"

#include <QSaveFile>

TextEditModel::TextEditModel(QObject *parent)
    : QObject(parent)
{
}

bool TextEditModel::saveAll()
{
    bool saved = true;
    for (TextDocument &document : m_documents) {
        if (!document.edited || document.filePath.isEmpty())
            continue;
        QSaveFile file(document.filePath);
        if (file.open(QIODevice::WriteOnly) && file.write(document.text.toUtf8()) >= 0 && file.commit())
            document.edited = false;
        else
            saved = false;
    }
    return saved;
}
