#include "Platform/Fonts/FontCatalog.h"

#include <QFontDatabase>

QFont FontCatalog::defaultFont() const
{
    const QString helvetica = QStringLiteral("Helvetica");
    if (families().contains(helvetica))
        return QFont(helvetica, 10);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    return font;
}
