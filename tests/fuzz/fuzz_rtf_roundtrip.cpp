// Any document the bytes describe: what the writer writes, the reader reads back as the same
// document, rounded as RTF rounds it.
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"

#include "RichTextTesting.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>

using namespace RichText;

namespace {

// A null-free row of C strings: an empty postScriptName marks a font that lookup can't find by
// name.
struct Face
{
    const char *family;
    const char *face;
    const char *postScriptName;
};

// The last two rows have no PostScript name: one holds a family alone, the other nothing, so
// documents also carry runs with an incomplete font.
const Face faces[] = {
    {"Noto Sans", "Regular", "NotoSans-Regular"},
    {"Noto Sans", "Bold", "NotoSans-Bold"},
    {"Noto Sans CJK JP", "Regular", "NotoSansCJKjp-Regular"},
    {"Times New Roman", "", ""},
    {"", "", ""},
};

// Gives the reader the same faces the runs were built from. Rows without a PostScript name are
// skipped, or an empty name would match Times New Roman.
std::optional<FontFace> lookup(const QString &name)
{
    for (const Face &face : faces) {
        if (*face.postScriptName && name == QLatin1String(face.postScriptName))
            return FontFace{QString::fromUtf8(face.family), QString::fromUtf8(face.face)};
    }
    return std::nullopt;
}

// The first draw decides whether there is a colour. The braces fix the order in which the bytes
// are drawn, so an input gives the same colour with any compiler. An opaque colour draws no alpha
// byte.
std::optional<Rgba> color(FuzzedDataProvider &data, bool translucent)
{
    if (!data.ConsumeBool())
        return std::nullopt;
    return Rgba{data.ConsumeIntegral<uint8_t>(), data.ConsumeIntegral<uint8_t>(), data.ConsumeIntegral<uint8_t>(),
                translucent ? data.ConsumeIntegral<uint8_t>() : 255};
}

Document document(FuzzedDataProvider &data)
{
    Document document;
    // Stops once the input is used up, or the remaining count would only add paragraphs of default
    // draws.
    for (int p = data.ConsumeIntegralInRange(0, 8); p > 0 && data.remaining_bytes(); --p) {
        Paragraph paragraph;
        paragraph.alignment = Alignment(data.ConsumeIntegralInRange(0, 3));
        paragraph.leftIndent = data.ConsumeFloatingPointInRange(-4000.0, 4000.0);
        paragraph.rightIndent = data.ConsumeFloatingPointInRange(-4000.0, 4000.0);
        paragraph.firstLineIndent = data.ConsumeFloatingPointInRange(-4000.0, 4000.0);
        for (int t = data.ConsumeIntegralInRange(0, 80); t > 0; --t)
            paragraph.tabStops.append(data.ConsumeFloatingPointInRange(-100.0, 4000.0));
        paragraph.lineSpacing = data.ConsumeFloatingPointInRange(-2.0, 200.0);
        for (int r = data.ConsumeIntegralInRange(0, 8); r > 0; --r) {
            Run run;
            const std::string units = data.ConsumeRandomLengthString(32);
            // Two bytes make one UTF-16 unit, low byte first: 0x41 0x00 gives "A", and 0x3D 0xD8
            // gives the lone surrogate 0xD83D. An odd last byte is dropped. The casts keep a
            // signed char from spreading its sign into the high byte.
            for (size_t i = 0; i + 1 < units.size(); i += 2)
                run.text += QChar(char16_t(uint8_t(units[i]) | uint8_t(units[i + 1]) << 8));
            const Face &face = faces[data.ConsumeIntegralInRange<size_t>(0, std::size(faces) - 1)];
            run.format.family = QString::fromUtf8(face.family);
            run.format.face = QString::fromUtf8(face.face);
            run.format.postScriptName = QString::fromUtf8(face.postScriptName);
            run.format.pointSize = data.ConsumeFloatingPointInRange(0.0, 4000.0);
            run.format.bold = data.ConsumeBool();
            run.format.italic = data.ConsumeBool();
            run.format.underline = data.ConsumeBool();
            run.format.strike = data.ConsumeBool();
            run.format.color = color(data, false);
            run.format.highlight = color(data, true);
            paragraph.runs.append(run);
        }
        document.paragraphs.append(paragraph);
    }
    return document;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const Document written = document(data);
    const QByteArray rtf = RtfWriter::write(written);
    const std::optional<Document> back = RtfReader::read(rtf, lookup);
    // No answer is a failure too: whatever the writer produces must be readable.
    if (!back)
        std::abort();
    // The expected side is normalized, as the draws include values that don't come back exactly as
    // written.
    if (*back != normalized(written)) {
        // Printed before the abort, so the crash output shows the RTF beside both documents.
        std::fprintf(stderr, "%s\nread:     %s\nexpected: %s\n", rtf.constData(), qPrintable(describe(*back)),
                     qPrintable(describe(normalized(written))));
        std::abort();
    }
    return 0;
}
