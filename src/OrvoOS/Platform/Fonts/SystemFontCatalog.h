#pragma once

#include "Platform/Fonts/FontCatalog.h"

#include <QHash>

#include <mutex>

// The host's fonts: families and faces from QFontDatabase, PostScript names from fontconfig. The
// families and the PostScript index are read once, on first use, and never change afterwards;
// fonts installed while the program runs are not listed until the next start.
class SystemFontCatalog final : public FontCatalog
{
public:
    QStringList families() const override;
    QStringList faces(const QString &family) const override;
    QString postScriptName(const FontFace &font) const override;
    std::optional<FontFace> fontOfPostScriptName(const QString &postScriptName) const override;

private:
    void index() const;

    mutable std::once_flag m_listed;
    mutable QStringList m_families;
    mutable std::once_flag m_indexed;
    mutable QHash<QString, FontFace> m_byPostScriptName;
    mutable QHash<QString, QString> m_postScriptNameOf;
};
