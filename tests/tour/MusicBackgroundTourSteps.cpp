/*
 * Tour steps that picture the animated music background for a pale and a deep cover. Each step
 * paints a cover, saves it to a temporary folder and creates a new background item from its path,
 * replacing the previous one. A step waits until the cover's mesh is fully opaque. The background
 * keeps moving, so the steps are marked as not settling.
 */
#include "SurfaceTourSteps.h"
#include "TourScene.h"

#include "Apps/Music/Background/AMLLBackgroundDriver.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>


using namespace TourScene;

namespace {

// The background alone, 720 × 450 points, over the desktop; one at a time.
QPointer<QQuickItem> shownBackground;
// Lives as long as the program and removes its files at the end, so a cover is still there when
// the item loads it after backgroundCover() has returned.
QTemporaryDir backgroundCovers;

QString backgroundCover(const char *name, QColor from, QColor to, QColor spot)
{
    QImage image(300, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 300, 300);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    // A new QImage has undefined pixels; the gradient covers all of them before the spot is drawn.
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(spot);
    painter.setPen(Qt::NoPen);
    // Centre (190, 110) and radius 70 put the spot between 120 and 260 across and 40 and 180 down,
    // off centre but wholly inside the image.
    painter.drawEllipse(QPointF(190, 110), 70, 70);
    painter.end();
    const QString path = backgroundCovers.filePath(QString::fromLatin1(name));
    image.save(path);
    return path;
}

// The cover has loaded and its mesh has faded in.
bool backgroundShown()
{
    const auto *driver = shownBackground ? shownBackground->findChild<AMLLBackgroundDriver *>(
                                               QStringLiteral("backgroundDriver"))
                                         : nullptr;
    // Exactly one mesh must exist before mesh 0 is asked for its opacity; the order of the tests
    // keeps the index valid.
    return driver && driver->meshCount() == 1 && driver->compositeAlpha(0) >= 1;
}

void showBackground(const QString &cover, bool light)
{
    // Also clears the pointer, so if creation fails below, backgroundShown() answers false and
    // does not report the old item.
    delete shownBackground;
    // Needs the window's content item to have at least one child.
    QQmlEngine *engine = qmlEngine(window->contentItem()->childItems().constFirst());
    QQmlComponent component(engine);
    component.setData("import QtQuick\nimport OrvoOS\nAMLLBackground { x: 40; y: 60; width: 720; height: 450; "
                      "playing: true; reduceMotion: false }",
                      QUrl());
    // The cover and the light flag are set as part of creation, so the item never completes
    // without them.
    auto *item = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("artwork"), cover}, {QStringLiteral("light"), light}}));
    if (!item)
        return;
    item->setObjectName(QStringLiteral("tourBackground"));
    // The first parent owns the item, the second gets it drawn; a QQuickItem needs both set.
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    item->setZ(1000);
    shownBackground = item;
    // The cover loads off the main thread and fades in over half a second; the first frames
    // also wait for the shaders.
    Tour::waitFor(backgroundShown);
    Tour::pause(1000);
}

QRectF backgroundFrame()
{
    // Repeats the place and size written in the QML above; the two must change together.
    return QRectF(40, 60, 720, 450);
}

} // namespace

QList<Tour::Step> musicBackgroundTourSteps()
{
    return {
        {
            .name = "music-background-light-cover",
            // A pale cover: peach and cream swirling over white.
            .action = [](Tour &) {
                showBackground(backgroundCover("light.png", QColor(0xff, 0xe4, 0xc4), QColor(0xf7, 0xc6, 0xd9),
                                               QColor(0xff, 0xf4, 0x9c)),
                               true);
            },
            .shows = [] { return backgroundShown(); },
            .settles = false,
            .crop = [] { return backgroundFrame(); },
        },
        {
            .name = "music-background-dark-cover",
            // A deep cover: navy and violet with a teal light, over black.
            .action = [](Tour &) {
                showBackground(backgroundCover("dark.png", QColor(0x0b, 0x12, 0x3a), QColor(0x3a, 0x10, 0x5a),
                                               QColor(0x10, 0x9c, 0x9a)),
                               false);
            },
            .shows = [] { return backgroundShown(); },
            .settles = false,
            .crop = [] { return backgroundFrame(); },
        },
    };
}
