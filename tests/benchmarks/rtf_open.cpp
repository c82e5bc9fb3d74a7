// Reads a generated RTF of mixed runs (fonts, sizes, styles, colours, highlights, text past ASCII)
// the way the Text Editor opens one: the reader and the QTextDocument build, which run on a
// worker, then the copy into the editor's own document, which runs on the main thread. Prints the
// median of several runs of each.
// Run: bin/orvo-benchmark rtf_open [megabytes]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "Model/TextEdit/RichTextDocument.h"
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"
#include "Platform/Fonts/SystemFontCatalog.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstdio>

namespace rtf_open_benchmark {

namespace {

// Each pass repeats all the steps on the same RTF bytes and adds one time to each of the five
// lists.
constexpr int kRuns = 5;

// Adds whole paragraphs until the estimated size reaches bytes, so the last one may pass it; zero
// or less gives a document with no paragraphs.
RichText::Document mixedRuns(qsizetype bytes, const FontCatalog &fonts)
{
    using namespace RichText;
    // Braces delimit groups in RTF, so the writer and reader must handle them as text, like the
    // tab and the characters past ASCII. The emoji takes two UTF-16 units.
    const QStringList words = {QStringLiteral("lorem"), QStringLiteral("ipsum"), QStringLiteral("dolor"),
                               QStringLiteral("café"), QStringLiteral("naïve"), QStringLiteral("日本語"),
                               QStringLiteral("{brace}"), QStringLiteral("tab\there"), QStringLiteral("😀")};
    const QList<FontFace> faces = {{QStringLiteral("Noto Sans"), QStringLiteral("Regular")},
                                   {QStringLiteral("Noto Sans"), QStringLiteral("Bold")},
                                   {QStringLiteral("Inter"), QStringLiteral("Italic")},
                                   {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Regular")}};
    // The fixed seed gives the same sequence on every launch. Adding, removing or reordering a
    // draw below changes all the content after it, so times from before and after such a change
    // measure different documents.
    QRandomGenerator random(42);
    Document document;
    qsizetype written = 0;
    while (written < bytes) {
        Paragraph paragraph;
        // Casts 0 to 3 straight to the enum, so this depends on the numeric values of Alignment.
        paragraph.alignment = Alignment(random.bounded(4));
        paragraph.leftIndent = random.bounded(4) * 18;
        paragraph.tabStops = {36, 72, 144};
        paragraph.lineSpacing = random.bounded(2) ? 1 : 1.5;
        // The count is drawn once, in the initialiser: 4 to 15 runs, each of 1 to 6 words.
        for (int r = 4 + int(random.bounded(12)); r > 0; --r) {
            Run run;
            for (int w = 1 + int(random.bounded(6)); w > 0; --w)
                run.text += words.at(random.bounded(int(words.size()))) + u' ';
            const FontFace &face = faces.at(random.bounded(int(faces.size())));
            run.format.family = face.family;
            run.format.face = face.face;
            run.format.postScriptName = fonts.postScriptName(face);
            run.format.pointSize = 10 + random.bounded(8);
            // Drawn independently of the face, so a run in the Bold face can have bold unset.
            run.format.bold = random.bounded(3) == 0;
            run.format.italic = random.bounded(3) == 0;
            run.format.underline = random.bounded(6) == 0;
            if (random.bounded(3) == 0)
                run.format.color = Rgba{int(random.bounded(256)), 0, 128, 255};
            if (random.bounded(8) == 0)
                run.format.highlight = Rgba{255, 230, 0, 115};
            // Guesses three bytes per UTF-16 unit and leaves the formatting out: "lorem " is 6
            // units and counts as 18.
            written += run.text.size() * 3;
            paragraph.runs.append(run);
        }
        document.paragraphs.append(paragraph);
    }
    return document;
}

} // namespace

int run(int argc, char **argv)
{
    // Declared first so that it is destroyed last: the folder is deleted only after everything
    // below is gone.
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    // Fractions work, 0.5 being 524288 bytes; text that is not a number reads as 0.
    const double megabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 2;

    const SystemFontCatalog fonts;
    RichText::Document source = mixedRuns(qsizetype(megabytes * 1024 * 1024), fonts);
    QByteArray rtf = RtfWriter::write(source);
    // The estimate of the text's size is rough; trim or grow to the size asked for.
    while (rtf.size() < megabytes * 1024 * 1024) {
        // Repeats the first eighth of the paragraphs, plus one so that a document of fewer than
        // eight still grows: 80 become 91.
        source.paragraphs += source.paragraphs.mid(0, source.paragraphs.size() / 8 + 1);
        rtf = RtfWriter::write(source);
    }
    const auto lookup = [&fonts](const QString &name) { return fonts.fontOfPostScriptName(name); };

    std::vector<double> readMs, buildMs, fragmentMs, insertMs, writeMs;
    qsizetype runs = 0;
    // Everything here runs in turn on the main thread; "worker" in the printed labels tells where
    // the editor does that step.
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<RichText::Document> document = RtfReader::read(rtf, lookup);
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        // Reset on each pass, so the printed figure is one reading's runs, as the reader split
        // them, and not the sum of five.
        runs = 0;
        for (const RichText::Paragraph &paragraph : document->paragraphs)
            runs += paragraph.runs.size();

        // A new document each pass, with its font set before the clock restarts, keeps setup and
        // earlier content out of the build time.
        QTextDocument text;
        text.setDefaultFont(fonts.defaultFont());
        timer.restart();
        RichTextDocument::build(text, *document, RichTextDocument::pixelsPerPoint());
        buildMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        // The copy is timed in two halves, taking the fragment and inserting it, to show which one
        // costs more.
        const QTextDocumentFragment fragment(&text);
        fragmentMs.push_back(timer.nsecsElapsed() / 1e6);
        QTextDocument editor;
        timer.restart();
        QTextCursor(&editor).insertFragment(fragment);
        insertMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        // Starts from the built document, not the editor's copy, and times extraction and writing
        // together.
        const QByteArray again =
            RtfWriter::write(RichTextDocument::extract(text, fonts, RichTextDocument::pixelsPerPoint()));
        writeMs.push_back(timer.nsecsElapsed() / 1e6);
        if (again.isEmpty())
            return 1;
    }
    std::printf("RTF %.2f MB, %lld paragraphs, %lld runs\n", rtf.size() / 1048576.0,
                static_cast<long long>(source.paragraphs.size()), static_cast<long long>(runs));
    std::printf("read (worker):                median %.1f ms\n", Benchmark::median(readMs));
    std::printf("QTextDocument build (worker): median %.1f ms\n", Benchmark::median(buildMs));
    std::printf("copy: fragment of it:         median %.1f ms\n", Benchmark::median(fragmentMs));
    std::printf("copy: fragment into editor:   median %.1f ms\n", Benchmark::median(insertMs));
    std::printf("extract and write (for save): median %.1f ms\n", Benchmark::median(writeMs));
    return 0;
}

} // namespace rtf_open_benchmark

ORVO_BENCHMARK(rtf_open)
