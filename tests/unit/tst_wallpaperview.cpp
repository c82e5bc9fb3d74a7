#include "ManualClock.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// The view's two picture layers, in declaration order.
QList<QQuickItem *> layers(QQuickItem *view)
{
    QList<QQuickItem *> images;
    for (QQuickItem *child : view->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickImage"))
            images << child;
    }
    return images;
}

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
        view->setSize(QSizeF(640, 400));
        QCOMPARE(view->property("front").toInt(), 0);

        view->setProperty("fixedWallpaper", 0);
        QCOMPARE(view->property("identity").toString(), QString("desert-7"));
        QCOMPARE(view->property("front").toInt(), 1);
        QTRY_COMPARE(shown(view.get()), QString("wallpaper-07.jpg"));
        QTRY_COMPARE(qFuzzyIsNull(layers(view.get()).at(0)->opacity()), true);
    }
};

ORVO_TEST_MAIN(WallpaperViewTest)
#include "tst_wallpaperview.moc"
