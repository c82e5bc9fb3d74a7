/*
 * Builds a WallpaperView from a line of QML and checks which picture it shows and when it fades to
 * another. The view stacks two images, and its front property tells which of them holds the
 * current picture; the helpers find those images and read the opaque one. The manual clock fixes
 * the time of day, since the desert picture follows it. Decoding and fading take real time, so
 * their ends are awaited with QTRY checks.
 */
#include "Core/Assets/PhotoImageProvider.h"

#include "ManualClock.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The view's two picture layers, in declaration order.
QList<QQuickItem *> layers(QQuickItem *view)
{
    QList<QQuickItem *> images;
    for (QQuickItem *child : view->childItems()) {
        // Compared by prefix, because the QML engine may append a suffix of its own to a type's
        // class name.
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickImage"))
            images << child;
    }
    return images;
}

// File name of the first layer at full opacity, or an empty string when none is, which is why
// callers wait out a fade by polling this.
QString shown(QQuickItem *view)
{
    for (QQuickItem *image : layers(view)) {
        if (qFuzzyCompare(image->opacity(), 1.0))
            return image->property("source").toUrl().fileName();
    }
    return QString();
}

} // namespace

class WallpaperViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crossFadesOnlyWhenThePictureChanges()
    {
        ManualClock clock(QDateTime(QDate(2026, 6, 15), QTime(12, 30)));
        TestServices services(&clock);
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        component.setData("import OrvoOS\nWallpaperView { width: 320; height: 200; fixedWallpaper: 3 }", QUrl());
        std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(view, qPrintable(component.errorString()));
        QCOMPARE(layers(view.get()).size(), 2);
        QCOMPARE(view->property("identity").toString(), QString("desert-3"));
        QCOMPARE(shown(view.get()), QString("wallpaper-03.jpg"));

        // Same picture again, or a new size: no fade.
        view->setProperty("fixedWallpaper", 3);
        // The size may change what is loaded but not the picture's identity, so front has to stay
        // 0.
        view->setSize(QSizeF(640, 400));
        QCOMPARE(view->property("front").toInt(), 0);

        // With 0 no still is fixed and the clock decides: 12:30 gives desert-7. The identity and
        // front switch at once, and only the opacities lag behind.
        view->setProperty("fixedWallpaper", 0);
        QCOMPARE(view->property("identity").toString(), QString("desert-7"));
        QCOMPARE(view->property("front").toInt(), 1);
        QTRY_COMPARE(shown(view.get()), QString("wallpaper-07.jpg"));
        // The fade is over only when the old layer is fully transparent as well.
        QTRY_COMPARE(qFuzzyIsNull(layers(view.get()).at(0)->opacity()), true);
    }

    // The system picture shows from the start and stays until the chosen photo is decoded, which
    // then fades in over it; a photo that cannot be shown (here a pipe, which never ends reading
    // for a reader that waits on it) never darkens the desktop.
    void theSystemPictureShowsUntilThePhotoIsDrawn()
    {
        ManualClock clock(QDateTime(QDate(2026, 6, 15), QTime(12, 30)));
        TestServices services(&clock);
        QTemporaryDir dir;
        const QString photo = dir.filePath("photo.png");
        QImage picture(64, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(photo));
        const QString pipe = dir.filePath("pipe.png");
        // Opening a pipe for reading blocks until somebody opens it for writing, and here nobody
        // does. A plain open would hang.
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);

        const auto make = [&services](const QString &path) {
            QQmlComponent component(&services.engine());
            component.setData("import OrvoOS\nWallpaperView { width: 320; height: 200; fixedWallpaper: 3 }", QUrl());
            // Creation is split in two so that the photo is set before the component completes, as
            // if it had been configured from the start. A plain create would complete the view
            // without one.
            std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.beginCreate(services.engine().rootContext())));
            if (view)
                view->setProperty("photoWallpaper", path);
            component.completeCreate();
            return view;
        };

        const std::unique_ptr<QQuickItem> drawn = make(photo);
        QVERIFY(drawn);
        // The identity names the photo at once, while the picture on screen is still the system's.
        QCOMPARE(drawn->property("identity").toString(), photo);
        QCOMPARE(shown(drawn.get()), QString("wallpaper-03.jpg"));
        QTRY_COMPARE(shown(drawn.get()), PhotoImageProvider::photoUrl(photo).fileName());

        const std::unique_ptr<QQuickItem> refused = make(pipe);
        QVERIFY(refused);
        QCOMPARE(shown(refused.get()), QString("wallpaper-03.jpg"));
        // Once the photo is refused the identity falls back to the desert. After that wait, front
        // still being 0 proves that no fade ever began.
        QTRY_COMPARE(refused->property("identity").toString(), QString("desert-3"));
        QCOMPARE(shown(refused.get()), QString("wallpaper-03.jpg"));
        QCOMPARE(refused->property("front").toInt(), 0);
    }
};

ORVO_TEST_MAIN(WallpaperViewTest)
#include "tst_wallpaperview.moc"
