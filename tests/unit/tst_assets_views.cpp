#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QVector3D>

namespace {

std::unique_ptr<QQuickItem> make(QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvoOS\n" + qml, QUrl());
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
    if (!item)
        qWarning("%s", qPrintable(component.errorString()));
    return item;
}

// Every Image in the visual tree under root, in tree order.
QList<QQuickItem *> images(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickImage"))
            found << child;
        found << images(child);
    }
    return found;
}

} // namespace

class AssetViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appIconTiltsOnlyWithParallax_data()
    {
        QTest::addColumn<QSizeF>("parallax");
        QTest::addColumn<int>("transforms");
        QTest::addColumn<double>("turnVertical");
        QTest::addColumn<double>("turnHorizontal");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("flat") << QSizeF(0, 0) << 0 << 0.0 << 0.0 << QPointF(0, 0);
        QTest::newRow("half right") << QSizeF(0.5, 0) << 3 << 4.0 << 0.0 << QPointF(1.5, 0);
        QTest::newRow("fully up") << QSizeF(0, -1) << 3 << 0.0 << 8.0 << QPointF(0, -4);
    }

    void appIconTiltsOnlyWithParallax()
    {
        QFETCH(QSizeF, parallax);
        QFETCH(int, transforms);
        QFETCH(double, turnVertical);
        QFETCH(double, turnHorizontal);
        QFETCH(QPointF, shift);
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto icon = make(engine, QString("AppIcon { app: \"music\"; size: 100; iconParallax: Qt.size(%1, %2) }")
                                      .arg(parallax.width()).arg(parallax.height()).toUtf8());
        QVERIFY(icon);
        QCOMPARE(icon->width(), 100.0);
        QCOMPARE(images(icon.get()).size(), 1);
        QQuickItem *image = images(icon.get()).first();
        QVERIFY(image->property("source").toUrl().toString().startsWith("image://assets/"));
        QQmlListReference list(image, "transform");
        QCOMPARE(int(list.count()), transforms);
        if (transforms == 0)
            return;
        QCOMPARE(list.at(0)->property("angle").toDouble(), turnVertical);
        QCOMPARE(list.at(1)->property("angle").toDouble(), turnHorizontal);
        QCOMPARE(QPointF(list.at(2)->property("x").toDouble(), list.at(2)->property("y").toDouble()), shift);
    }

    void trashShowsItsStateAndTipsItsLid()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto trash = make(engine, "TrashIcon { size: 80; full: true }");
        QVERIFY(trash);
        const QList<QQuickItem *> pictures = images(trash.get());
        QCOMPARE(pictures.size(), 2);
        // The Repeater's model is [empty, full].
        QTRY_COMPARE(pictures.at(0)->opacity(), 0.0);
        QCOMPARE(pictures.at(1)->opacity(), 1.0);
        QQuickItem *body = trash->childItems().first();
        QQmlListReference list(body, "transform");
        trash->setProperty("lidOpen", true);
        QTRY_COMPARE(list.at(0)->property("angle").toDouble(), -6.0);
        QCOMPARE(list.at(0)->property("origin").value<QVector3D>(), QVector3D(40, 80, 0));
    }

    void symbolKnowsItsNames()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto known = make(engine, "Symbol { name: \"folder.fill\"; size: 24; color: \"red\" }");
        auto unknown = make(engine, "Symbol { name: \"no.such.symbol\" }");
        QVERIFY(known && unknown);
        QVERIFY(known->property("known").toBool());
        QCOMPARE(known->implicitWidth(), 24.0);
        QVERIFY(!unknown->property("known").toBool());
    }
};

ORVO_TEST_MAIN(AssetViewsTest)
#include "tst_assets_views.moc"
