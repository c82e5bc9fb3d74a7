/*
 * Fills the clipboard history with known content and shows its panel in the light and then the
 * dark appearance. The copies go through the real clipboard, and the history takes each one up
 * when polled. The second step changes nothing but the appearance: it relies on the panel and rows
 * the first one left, so the order of the steps matters.
 */
#include "SurfaceTourSteps.h"

#include "ClipboardFiles.h"
#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/SystemState/SystemState.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

using namespace TourScene;

namespace {

// A few things copied: a note, three documents and a picture.
void copySomeThings()
{
    ClipboardHistory &history = services->clipboard();
    // Emptied first, because clipboardShown expects exactly the four rows made here.
    history.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("Meet at the station at 10:40, platform 3."));
    // Polled after each copy, since the next copy replaces what the clipboard holds and this one
    // would be missed.
    history.poll();
    // The three files are one copy and make one row, not three.
    ClipboardFiles::write({inDocuments(QStringLiteral("Notes.txt")), inDocuments(QStringLiteral("Budget.csv")),
                            inDocuments(QStringLiteral("Meeting Agenda.md"))});
    history.poll();
    QImage picture(640, 400, QImage::Format_RGB32);
    // A gradient in whole-number steps, from (40, 110, 200) at the top left to (189, 209, 121) at
    // the bottom right.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(40 + x * 150 / 640, 110 + y * 100 / 400, 200 - x * 80 / 640));
    }
    QGuiApplication::clipboard()->setImage(picture);
    history.poll();
    QGuiApplication::clipboard()->setText(QStringLiteral("https://example.org/recipes/lemon-tart"));
    history.poll();
}

bool clipboardShown(QQuickWindow *window)
{
    QQuickItem *panel = clipboardPanel(window);
    const ClipboardHistory &history = services->clipboard();
    // The link was copied last and is row 0, so row 1 is the picture; its thumbnail must be there
    // before the panel counts as shown.
    return panel && Tour::atRest(panel) && history.rowCount() == 4
        && history.data(history.index(1), ClipboardHistory::HasThumbnailRole).toBool();
}

QRectF clipboardFrame(QQuickWindow *window)
{
    return frameOf(clipboardPanel(window), 40);
}

} // namespace

QList<Tour::Step> clipboardTourSteps()
{
    return {
        {
            .name = "clipboard-panel",
            .action = [](Tour &) {
                system().overlays().dismissOverlays();
                copySomeThings();
                services->clipboard().setPanelOpen(true);
            },
            .shows = [] { return !system().preferences().isDark() && clipboardShown(window); },
            .crop = [] { return clipboardFrame(window); },
        },
        {
            .name = "clipboard-panel-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && clipboardShown(window); },
            .crop = [] { return clipboardFrame(window); },
        },
    };
}
