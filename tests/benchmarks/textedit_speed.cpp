// The Text Editor against a bare TextArea over the same file: how long until the text is on
// screen and the main thread's longest stall meanwhile, the main thread's time per typed key, the
// main thread's share of a save and of an autosave, its time for a copy of the whole text, for a
// read of the clipboard at once and half a second later (when the clipboard history reads it), for
// the key after it and for a paste of it. The bare program reads and parses on the main thread, as
// a TextArea alone would, and draws only the lines in view, as a TextArea given a long text through
// its text property does; it saves on the main thread, the text read out of its document and
// written whole (RTF through the same writer), copies the whole text through the TextArea's own
// copy, which puts the clipboard's text (and HTML) together in the call, and pastes the same text
// with one QTextCursor::insertText (HTML: one insertFragment) at the end. Another program (this one
// started again) reads the clipboard's text at once after a copy, as a clipboard manager does;
// the bare side answers the same read for the same text put on the clipboard with
// QClipboard::setText, so what Qt does to answer it shows on both.
// Run under a display: xvfb-run -a bin/orvo-benchmark textedit_speed [plain MB] [RTF MB] [keys]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "SceneWindow.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/RichTextDocument.h"
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/AppPaths.h"
#include "Platform/Fonts/SystemFontCatalog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickTextDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace textedit_speed_benchmark {

using namespace Benchmark;

namespace {

const QStringList kWords = {QStringLiteral("harbour"), QStringLiteral("studio"), QStringLiteral("café"),
                            QStringLiteral("spring"),  QStringLiteral("proofs"), QStringLiteral("quay"),
                            QStringLiteral("the"),     QStringLiteral("and"),    QStringLiteral("invitations")};

QByteArray plainText(qsizetype bytes)
{
    QRandomGenerator random(7);
    QByteArray out;
    out.reserve(bytes + 200);
    while (out.size() < bytes) {
        QString line;
        for (int w = 4 + int(random.bounded(12)); w > 0; --w)
            line += kWords.at(random.bounded(int(kWords.size()))) + u' ';
        out += line.toUtf8() + '\n';
    }
    return out;
}

QByteArray richText(qsizetype bytes)
{
    QRandomGenerator random(11);
    RichText::Document document;
    qsizetype written = 0;
    while (written < bytes) {
        RichText::Paragraph paragraph;
        paragraph.alignment = RichText::Alignment(random.bounded(4));
        for (int r = 3 + int(random.bounded(8)); r > 0; --r) {
            RichText::Run run;
            for (int w = 1 + int(random.bounded(6)); w > 0; --w)
                run.text += kWords.at(random.bounded(int(kWords.size()))) + u' ';
            run.format.family = random.bounded(2) ? QStringLiteral("Noto Sans") : QStringLiteral("Inter");
            run.format.pointSize = 10 + random.bounded(8);
            run.format.bold = random.bounded(3) == 0;
            run.format.italic = random.bounded(3) == 0;
            if (random.bounded(3) == 0)
                run.format.color = RichText::Rgba{int(random.bounded(256)), 40, 120, 255};
            paragraph.runs.append(run);
        }
        document.paragraphs.append(paragraph);
        // Writing is linear, so it is measured now and then rather than for every paragraph.
        if (document.paragraphs.size() % 500 == 0)
            written = RtfWriter::write(document).size();
    }
    return RtfWriter::write(document);
}

struct Opened
{
    double onScreenMs = 0;
    double stallMs = 0;
};

struct Keys
{
    double medianMs = 0;
    double worstMs = 0;
    // The longest a key's press and release held the main thread, before its frame.
    double worstHandlingMs = 0;
};

// A wait that runs out leaves every later figure meaningless: the run stops there, saying which.
constexpr qint64 kPatienceMs = 600000;

template<typename Done>
void waitFor(const char *what, Done done)
{
    if (runUntil(done, kPatienceMs))
        return;
    std::fprintf(stderr, "timed out waiting for %s\n", what);
    std::exit(1);
}

// Waits for the next frame on screen; the time it took from the timer's start.
double untilFrame(QQuickWindow &window, const QElapsedTimer &timer)
{
    window.update();
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    waitFor("a frame", [&] { return swapped.count() > 0; });
    return timer.nsecsElapsed() / 1e6;
}

// The longest stall over a second and a half of nothing to do.
double idleStall(StallMeter &meter)
{
    meter.start();
    runUntil([] { return false; }, 1500);
    meter.stop();
    return meter.longestMs();
}

// Where the run is, at once, so a slow step shows which it is.
void progress(const char *step, const QString &file)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(file), step);
    std::fflush(stderr);
}

// Keys into the area at the position, each timed from its press until the frame that shows it.
Keys typeInto(QQuickWindow &window, QQuickItem *area, int position, int keys)
{
    area->forceActiveFocus();
    area->setProperty("cursorPosition", position);
    std::vector<double> times;
    double worstHandlingMs = 0;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
        worstHandlingMs = std::max(worstHandlingMs, timer.nsecsElapsed() / 1e6);
        times.push_back(untilFrame(window, timer));
    }
    return {median(times), *std::max_element(times.begin(), times.end()), worstHandlingMs};
}

// Ours shows a text document; the bare TextArea holds its own.
QTextDocument *textOf(QQuickItem *area)
{
    if (!area)
        return nullptr;
    if (auto *shown = area->property("document").value<QTextDocument *>())
        return shown;
    auto *handle = area->property("textDocument").value<QQuickTextDocument *>();
    return handle ? handle->textDocument() : nullptr;
}

struct Answered
{
    double stallMs = 0;
    double wholeMs = 0;
    qlonglong characters = 0;
};

// The argument that makes this program the other program reading the clipboard.
const QString kReadClipboard = QStringLiteral("read-clipboard");

// Another program reads the clipboard's text at once after `copy`: the main thread's longest stall
// from the copy until the other has read it all, and how long until then (the other program's
// start included).
template<typename Copy>
Answered answerAnotherProgram(StallMeter &meter, Copy copy)
{
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    meter.start();
    QElapsedTimer timer;
    timer.start();
    copy();
    reader.start(QCoreApplication::applicationFilePath(), {kReadClipboard});
    waitFor("another program's read", [&] { return reader.state() == QProcess::NotRunning; });
    Answered answered{0, timer.nsecsElapsed() / 1e6, reader.readAllStandardOutput().trimmed().toLongLong()};
    meter.stop();
    answered.stallMs = meter.longestMs();
    return answered;
}

void report(const char *what, const Opened &ours, const Opened &bare, const Keys &oursEnd, const Keys &bareEnd,
            const Keys &oursMiddle, const Keys &bareMiddle)
{
    std::printf("%s open: ours %.0f ms on screen, longest stall %.0f ms; bare %.0f ms, longest stall %.0f ms\n", what,
                ours.onScreenMs, ours.stallMs, bare.onScreenMs, bare.stallMs);
    std::printf("%s keys at the end: ours median %.1f ms worst %.1f; bare median %.1f worst %.1f\n", what,
                oursEnd.medianMs, oursEnd.worstMs, bareEnd.medianMs, bareEnd.worstMs);
    std::printf("%s keys in the middle: ours median %.1f ms worst %.1f; bare median %.1f worst %.1f\n", what,
                oursMiddle.medianMs, oursMiddle.worstMs, bareMiddle.medianMs, bareMiddle.worstMs);
}

} // namespace

// Arguments, each optional: the plain file's megabytes (10), the RTF's (2), the keys typed at
// each place (200).
int run(int argc, char **argv)
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == kReadClipboard) {
        QGuiApplication app(argc, argv);
        std::printf("%lld\n", qlonglong(QGuiApplication::clipboard()->text().size()));
        return 0;
    }
    const double plainMegabytes = argc > 1 ? QByteArray(argv[1]).toDouble() : 10;
    const double richMegabytes = argc > 2 ? QByteArray(argv[2]).toDouble() : 2;
    const int keys = argc > 3 ? QByteArray(argv[3]).toInt() : 200;
    QTemporaryDir home;
    drawOnTheDisplay();
    usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    TestServices services;
    SystemServices &root = services.root();
    root.system().finishBoot();
    TextEditModel &model = root.textEdit();
    SystemFontCatalog fonts;

    const QString folder = AppPaths::documents().toLocalFile();
    QDir().mkpath(folder);
    const QList<std::pair<QString, QByteArray>> files
        = {{QStringLiteral("big.txt"), plainText(qsizetype(plainMegabytes * 1048576))},
           {QStringLiteral("mixed.rtf"), richText(qsizetype(richMegabytes * 1048576))}};
    for (const auto &[name, bytes] : files) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }

    for (const auto &[name, bytes] : files) {
        const bool rich = name.endsWith(QStringLiteral(".rtf"));
        const QUrl url = QUrl::fromLocalFile(folder + u'/' + name);

        // Ours: the window's content, the file opened through the model.
        SceneWindow ours;
        model.newDocument();
        if (!ours.open(services, QStringLiteral("qrc:/OrvoOS/Apps/TextEdit/TextEditApp.qml"), QSize(900, 700)))
            return 1;
        StallMeter meter;
        meter.start();
        QElapsedTimer timer;
        timer.start();
        progress("opening ours", name);
        model.open(url);
        waitFor("the open", [&] {
            QQuickItem *area = ours.named(QStringLiteral("textEditArea"));
            QTextDocument *text = textOf(area);
            return model.current() && !model.current()->loading() && text && text->characterCount() > 1000;
        });
        Opened oursOpened{untilFrame(ours.window(), timer), 0};
        meter.stop();
        oursOpened.stallMs = meter.longestMs();
        QQuickItem *area = ours.named(QStringLiteral("textEditArea"));
        const int length = textOf(area)->characterCount() - 1;
        progress("typing into ours", name);
        const Keys oursEnd = typeInto(ours.window(), area, length, keys);
        const Keys oursMiddle = typeInto(ours.window(), area, length / 2, keys);
        // The autosave after the last key: the main thread's longest stall until it is written.
        progress("autosaving ours", name);
        QSignalSpy autosaved(&model, &TextEditModel::written);
        meter.start();
        waitFor("the autosave", [&] { return autosaved.count() > 0; });
        meter.stop();
        const double autosaveStallMs = meter.longestMs();
        // Copy as the Edit menu does it, then the clipboard read as the clipboard history reads it.
        progress("copying from ours", name);
        QMetaObject::invokeMethod(area, "selectAll");
        // What the clipboard held is let go of first, outside the time, so the copy is measured
        // alone and not with freeing the other side's last copy.
        QGuiApplication::clipboard()->clear();
        QElapsedTimer copying;
        copying.start();
        const double copyCpuBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        QMetaObject::invokeMethod(area, "copy");
        const double copyMs = copying.nsecsElapsed() / 1e6;
        // On a busy machine the wall time holds waits for a core too.
        const double copyCpuMs = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - copyCpuBefore) * 1000;
        copying.restart();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        const QString copiedText = copied ? copied->text() : QString();
        const double copyReadMs = copying.nsecsElapsed() / 1e6;
        const QString copiedHtml = copied && rich ? copied->html() : QString();
        // Again after another copy, half a second on, as the clipboard history reads it.
        QMetaObject::invokeMethod(area, "copy");
        runUntil([] { return false; }, 500);
        copying.restart();
        if (const QMimeData *later = QGuiApplication::clipboard()->mimeData())
            later->text();
        const double historyReadMs = copying.nsecsElapsed() / 1e6;
        progress("another program reading ours, then bare", name);
        const Answered oursAnswer = answerAnotherProgram(meter, [&] { QMetaObject::invokeMethod(area, "copy"); });
        const Answered bareAnswer
            = answerAnotherProgram(meter, [&] { QGuiApplication::clipboard()->setText(copiedText); });
        // Ours on the clipboard again for the paste, settled as before.
        QMetaObject::invokeMethod(area, "copy");
        runUntil([] { return false; }, 500);
        area->setProperty("cursorPosition", 0);
        progress("saving ours", name);

        QSignalSpy written(&model, &TextEditModel::written);
        meter.start();
        QElapsedTimer saving;
        saving.start();
        model.save(model.current());
        const double saveCallMs = saving.nsecsElapsed() / 1e6;
        waitFor("the save", [&] { return written.count() > 0; });
        const double saveWholeMs = saving.nsecsElapsed() / 1e6;
        meter.stop();
        const double saveStallMs = std::max(meter.longestMs(), saveCallMs);
        // Idle with the keys in the text: the longest stall is the editor's own, as its cursor blinks.
        const double oursIdleMs = idleStall(meter);
        // Paste of the whole text copied above, at the end, as the Edit menu does it.
        progress("pasting into ours", name);
        const int beforePaste = textOf(area)->characterCount();
        area->setProperty("cursorPosition", beforePaste - 1);
        meter.start();
        QElapsedTimer pasting;
        pasting.start();
        QMetaObject::invokeMethod(area, "paste");
        const double pasteCallMs = pasting.nsecsElapsed() / 1e6;
        // Put in over several turns: on screen once all of it is in.
        waitFor("the paste", [&] { return textOf(area)->characterCount() >= beforePaste + copiedText.size(); });
        const double pasteWholeMs = untilFrame(ours.window(), pasting);
        meter.stop();
        const double pasteStallMs = std::max(meter.longestMs(), pasteCallMs);
        // A key at once after a copy, while the copy may still be reading the text's characters.
        QMetaObject::invokeMethod(area, "selectAll");
        QMetaObject::invokeMethod(area, "copy");
        const Keys keyAfterCopy = typeInto(ours.window(), area, textOf(area)->characterCount() - 1, 1);
        // And once the copy is on the clipboard whole.
        QMetaObject::invokeMethod(area, "selectAll");
        QMetaObject::invokeMethod(area, "copy");
        if (const QMimeData *again = QGuiApplication::clipboard()->mimeData())
            again->text();
        const double keyAfterCopyReadMs
            = typeInto(ours.window(), area, textOf(area)->characterCount() - 1, 1).worstMs;
        progress("closing ours", name);
        meter.start();
        QSignalSpy closeWritten(&model, &TextEditModel::written);
        model.close(model.current());
        // A write that runs past the editor's limit on writes is told as failed and leaves the tab
        // open, so the close would never come: the run stops there, saying so.
        const auto closeWriteFailed = [&] {
            return std::any_of(closeWritten.cbegin(), closeWritten.cend(),
                               [](const QList<QVariant> &arguments) { return !arguments.at(1).toBool(); });
        };
        waitFor("the close", [&] { return model.documents().isEmpty() || closeWriteFailed(); });
        if (!model.documents().isEmpty()) {
            std::fprintf(stderr, "the close's write ran past the limit on writes: the tab stays open\n");
            return 1;
        }
        // The editor goes on a later turn.
        runUntil([] { return false; }, 300);
        meter.stop();
        const double closeStallMs = meter.longestMs();

        // Bare: a TextArea alone, read and parsed on the main thread.
        SceneWindow bare;
        QQmlComponent component(&services.engine());
        component.setData(rich ? "import QtQuick\nimport QtQuick.Controls\nFlickable { TextArea.flickable: TextArea "
                                 "{ objectName: \"bareArea\"; textFormat: TextEdit.RichText; wrapMode: TextEdit.Wrap } }"
                               : "import QtQuick\nimport QtQuick.Controls\nFlickable { TextArea.flickable: TextArea "
                                 "{ objectName: \"bareArea\"; textFormat: TextEdit.PlainText; wrapMode: TextEdit.Wrap } }",
                          QUrl());
        QQuickWindow &bareWindow = bare.window();
        std::unique_ptr<QQuickItem> bareRoot(qobject_cast<QQuickItem *>(component.create()));
        if (!bareRoot)
            return 1;
        bareWindow.resize(900, 700);
        bareRoot->setParentItem(bareWindow.contentItem());
        bareRoot->setSize(QSizeF(900, 700));
        bareWindow.show();
        waitFor("the bare window", [&] { return bareWindow.isExposed(); });
        QQuickItem *bareArea = SceneQuery::named(bareWindow.contentItem(), QStringLiteral("bareArea")).value(0);
        bareArea->setFlag(QQuickItem::ItemObservesViewport);
        progress("opening bare", name);
        meter.start();
        timer.restart();
        QFile file(url.toLocalFile());
        file.open(QIODevice::ReadOnly);
        const QByteArray data = file.readAll();
        if (rich) {
            const auto document = RtfReader::read(data, [&fonts](const QString &postScriptName) {
                return fonts.fontOfPostScriptName(postScriptName);
            });
            RichTextDocument::build(*textOf(bareArea), *document, RichTextDocument::pixelsPerPoint());
        } else {
            textOf(bareArea)->setPlainText(QString::fromUtf8(data));
        }
        Opened bareOpened{untilFrame(bareWindow, timer), 0};
        meter.stop();
        bareOpened.stallMs = meter.longestMs();
        const int bareLength = textOf(bareArea)->characterCount() - 1;
        progress("typing into bare", name);
        const Keys bareEnd = typeInto(bareWindow, bareArea, bareLength, keys);
        const Keys bareMiddle = typeInto(bareWindow, bareArea, bareLength / 2, keys);
        const double bareIdleMs = idleStall(meter);
        progress("saving bare", name);
        meter.start();
        QElapsedTimer bareSaving;
        bareSaving.start();
        {
            const QByteArray saved = rich ? RtfWriter::write(RichTextDocument::extract(
                                                *textOf(bareArea), fonts, RichTextDocument::pixelsPerPoint()))
                                          : textOf(bareArea)->toPlainText().toUtf8();
            QFile bareFile(folder + QStringLiteral("/bare-") + name);
            if (!bareFile.open(QIODevice::WriteOnly) || bareFile.write(saved) != saved.size())
                return 1;
        }
        const double bareSaveMs = bareSaving.nsecsElapsed() / 1e6;
        meter.stop();
        progress("copying from bare", name);
        QMetaObject::invokeMethod(bareArea, "selectAll");
        QGuiApplication::clipboard()->clear();
        QElapsedTimer bareCopying;
        bareCopying.start();
        QMetaObject::invokeMethod(bareArea, "copy");
        if (const QMimeData *bareCopied = QGuiApplication::clipboard()->mimeData())
            bareCopied->text();
        const double bareCopyMs = bareCopying.nsecsElapsed() / 1e6;
        QMetaObject::invokeMethod(bareArea, "deselect");
        progress("pasting into bare", name);
        meter.start();
        QElapsedTimer barePasting;
        barePasting.start();
        {
            QTextCursor end(textOf(bareArea));
            end.movePosition(QTextCursor::End);
            if (rich)
                end.insertFragment(QTextDocumentFragment::fromHtml(copiedHtml));
            else
                end.insertText(copiedText);
        }
        const double barePasteWholeMs = untilFrame(bareWindow, barePasting);
        meter.stop();
        const double barePasteStallMs = meter.longestMs();

        std::printf("%s measured at load %s (1, 5, 15 minutes)\n", qPrintable(name), loadAverage().constData());
        report(qPrintable(name), oursOpened, bareOpened, oursEnd, bareEnd, oursMiddle, bareMiddle);
        std::printf("%s save: the call %.1f ms, longest stall %.1f ms, written after %.0f ms; autosave: longest "
                    "stall %.1f ms; bare, all on the main thread: %.1f ms\n",
                    qPrintable(name), saveCallMs, saveStallMs, saveWholeMs, autosaveStallMs, bareSaveMs);
        std::printf("%s idle with the cursor in the text: longest stall ours %.1f ms, bare %.1f ms; closing ours: "
                    "longest stall %.1f ms\n",
                    qPrintable(name), oursIdleMs, bareIdleMs, closeStallMs);
        std::printf("%s copy of the whole text (%lld characters): main thread %.1f ms (CPU %.1f ms), and %.1f ms "
                    "more when the clipboard is read at once, %.1f ms when read half a second later; bare: the copy "
                    "and a read at once %.1f ms\n",
                    qPrintable(name), qlonglong(copiedText.size()), copyMs, copyCpuMs, copyReadMs, historyReadMs,
                    bareCopyMs);
        std::printf("%s another program reading the copy at once: ours longest stall %.1f ms, read whole after %.0f "
                    "ms (%lld characters); bare (QClipboard::setText): longest stall %.1f ms, after %.0f ms (%lld "
                    "characters)\n",
                    qPrintable(name), oursAnswer.stallMs, oursAnswer.wholeMs, oursAnswer.characters,
                    bareAnswer.stallMs, bareAnswer.wholeMs, bareAnswer.characters);
        std::printf("%s first key right after a copy: %.1f ms to its frame, of which the key itself %.1f ms; after the "
                    "copy is read: %.1f ms\n",
                    qPrintable(name), keyAfterCopy.worstMs, keyAfterCopy.worstHandlingMs, keyAfterCopyReadMs);
        std::printf("%s paste of the copy at the end: the call %.1f ms, longest stall %.1f ms, on screen after %.0f "
                    "ms; bare: longest stall %.1f ms, on screen after %.0f ms\n",
                    qPrintable(name), pasteCallMs, pasteStallMs, pasteWholeMs, barePasteStallMs, barePasteWholeMs);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace textedit_speed_benchmark

ORVO_BENCHMARK(textedit_speed)
