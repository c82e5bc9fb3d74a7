// Any bytes after "{\rtf": the reader answers a document, never traps, and every run it gives is
// valid UTF-16 with its caps kept.
#include "Model/TextEdit/Rtf/RtfReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray rtf = "{\\rtf" + QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto lookup = [](const QString &name) -> std::optional<FontFace> {
        if (name.endsWith(QLatin1String("-Bold")))
            return FontFace{name.chopped(5), QStringLiteral("Bold")};
        return std::nullopt;
    };
    const std::optional<RichText::Document> document = RtfReader::read(rtf, lookup);
    if (!document)
        std::abort();
    for (const RichText::Paragraph &paragraph : document->paragraphs) {
        if (paragraph.tabStops.size() > RtfReader::maxTabStops)
            std::abort();
        for (const RichText::Run &run : paragraph.runs) {
            if (run.text.isEmpty() || !run.text.isValidUtf16())
                std::abort();
            if (run.format.pointSize < 0.5 || run.format.pointSize > RtfReader::maxHalfPoints / 2.0)
                std::abort();
        }
    }
    return 0;
}
