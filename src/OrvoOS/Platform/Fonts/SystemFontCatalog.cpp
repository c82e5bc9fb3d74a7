#include "Platform/Fonts/SystemFontCatalog.h"

#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace {

QString key(const FontFace &font)
{
    return font.family + u'\n' + font.face;
}

QString string(FcPattern *pattern, const char *object)
{
    FcChar8 *value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

} // namespace

QStringList SystemFontCatalog::families() const
{
    std::call_once(m_listed, [this] { m_families = QFontDatabase::families(); });
    return m_families;
}

QStringList SystemFontCatalog::faces(const QString &family) const
{
    return QFontDatabase::styles(family);
}

QString SystemFontCatalog::postScriptName(const FontFace &font) const
{
    index();
    return m_postScriptNameOf.value(key(font));
}

std::optional<FontFace> SystemFontCatalog::fontOfPostScriptName(const QString &postScriptName) const
{
    index();
    const auto found = m_byPostScriptName.constFind(postScriptName);
    if (found == m_byPostScriptName.constEnd())
        return std::nullopt;
    return *found;
}

// Fontconfig's first family and style of a font are the names Qt's font database gives it.
void SystemFontCatalog::index() const
{
    std::call_once(m_indexed, [this] {
        FcPattern *all = FcPatternCreate();
        FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, nullptr);
        FcFontSet *fonts = FcFontList(nullptr, all, objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            const FontFace font{string(fonts->fonts[i], FC_FAMILY), string(fonts->fonts[i], FC_STYLE)};
            const QString name = string(fonts->fonts[i], FC_POSTSCRIPT_NAME);
            if (name.isEmpty() || font.family.isEmpty())
                continue;
            m_byPostScriptName.insert(name, font);
            m_postScriptNameOf.insert(key(font), name);
        }
        if (fonts)
            FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(all);
    });
}
