#include "Model/TextEdit/TextEditModel.h"

#include <QSaveFile>

TextEditModel::TextEditModel(QObject *parent)
    : QObject(parent)
{
}

void TextEditModel::saveAll()
{
    for (TextDocument &document : m_documents) {
        if (!document.edited || document.filePath.isEmpty())
            continue;
        QSaveFile file(document.filePath);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(document.text.toUtf8());
        if (file.commit())
            document.edited = false;
    }
}
