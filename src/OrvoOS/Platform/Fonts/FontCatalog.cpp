#include "Platform/Fonts/FontCatalog.h"

#include <QFontDatabase>
#include <QFontInfo>

QFont FontCatalog::defaultFont() const
{
    const QString helvetica = QStringLiteral("Helvetica");
    if (families().contains(helvetica))
        return QFont(helvetica, 10);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(12);
    // The system font may be named by an alias ("Sans Serif") that no font list holds; the family
    // it is drawn in is the one the pickers show.
    font.setFamily(QFontInfo(font).family());
    return font;
}
