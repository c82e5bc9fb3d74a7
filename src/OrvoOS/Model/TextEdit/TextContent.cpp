#include "Model/TextEdit/TextContent.h"

#include <QFontDatabase>
#include <QTextDocument>

namespace TextContent {

QFont defaultFont()
{
    static const QFont font = [] {
        if (QFontDatabase::hasFamily(QStringLiteral("Helvetica"))) {
            QFont helvetica(QStringLiteral("Helvetica"));
            helvetica.setPointSizeF(10);
            return helvetica;
        }
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        system.setPointSizeF(12);
        return system;
    }();
    return font;
}

QFont plainFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(12);
    font.setWeight(QFont::Normal);
    return font;
}

QTextDocument *make(bool rich)
{
    auto *document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(rich ? defaultFont() : plainFont());
    return document;
}

} // namespace TextContent
