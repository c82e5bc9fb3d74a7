#include "Model/TextEdit/TextContent.h"

#include <QFontDatabase>
#include <QTextDocument>

namespace TextContent {

QFont plainFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(12);
    font.setWeight(QFont::Normal);
    return font;
}

QTextDocument *make(bool rich, const QFont &richFont)
{
    auto *document = new QTextDocument;
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(rich ? richFont : plainFont());
    return document;
}

} // namespace TextContent
