/*
 * Builds small QML snippets into live items and checks the views by looking at the item tree they
 * produce. Each test makes its own TestServices and takes the engine from it, make() turns a
 * snippet into an item the test owns, and images() finds the pictures inside it. State is then
 * read through property names and QQmlListReference, since the C++ side has no typed access to the
 * QML components. The services are declared before the items, so items are destroyed while their
 * engine still exists.
 */
#include "TestMain.h"
#include "TestServices.h"

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVector3D>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caller owns the returned item, which must go before the engine does. The result is null when
// the QML fails to compile or its root is no QQuickItem, so each test verifies it before use; the
// printed error string tells which line of the snippet was wrong.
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
        // Compared by prefix because QML may give an item a generated class name that only begins
        // with the C++ one, for example when the Image declares properties of its own.
        if (QByteArray(child->metaObject()->className()).startsWith("QQuickImage"))
            found << child;
        // Descends into each child, pictures included, so a picture is listed before those nested
        // within it.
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
        // Without parallax there is no transform at all, so the two angles and the shift of this
        // row are never compared.
        QTest::newRow("flat") << QSizeF(0, 0) << 0 << 0.0 << 0.0 << QPointF(0, 0);
        // The rows fix the scale at size 100: half the parallax to the right turns by 4 degrees
        // and shifts by 1.5, the full parallax upwards turns by 8 and shifts by -4. A negative
        // height gives a positive horizontal turn.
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
        // The list is empty here, and the indexing below needs three entries.
        if (transforms == 0)
            return;
        // The order in the list matters to this test: the two rotations come first, then the
        // shift.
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
        // Checked before the pictures are indexed below.
        QCOMPARE(pictures.size(), 2);
        // The Repeater's model is [empty, full].
        QTRY_COMPARE(pictures.at(0)->opacity(), 0.0);
        // Read at once, without waiting: when the empty picture has gone, the full one must
        // already be wholly visible.
        QCOMPARE(pictures.at(1)->opacity(), 1.0);
        QQuickItem *body = trash->childItems().first();
        QQmlListReference list(body, "transform");
        // Set after creation, so the lid moves from closed to open; the angle is polled because it
        // need not arrive at its end value at once.
        trash->setProperty("lidOpen", true);
        QTRY_COMPARE(list.at(0)->property("angle").toDouble(), -6.0);
        // The pivot follows the size: 80 / 2 = 40 across and the full 80 down.
        QCOMPARE(list.at(0)->property("origin").value<QVector3D>(), QVector3D(40, 80, 0));
    }

    // A cover still decoding (here one whose file has sent only its start, the rest withheld until
    // the test ends) holds no other cover of the list blank.
    void aSlowCoverHoldsNoOther()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        QTemporaryDir dir;
        const QString slow = dir.filePath("slow.img");
        const QString quick = dir.filePath("quick.img");
        QVERIFY(mkfifo(slow.toLocal8Bit().constData(), 0600) == 0);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        QVERIFY(picture.save(quick, "PNG"));
        // Noise does not compress: the picture's file is far longer than the start sent. The start
        // holds the header, so the format is known and the decode itself waits; it fits the pipe.
        QImage noise(512, 512, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRandomGenerator::global()->generate();
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && noise.save(&buffer, "PNG"));
        constexpr qsizetype kSent = 40 * 1024;
        // 512 x 512 pixels of three random bytes make about 786,000 bytes, well above the 4 *
        // 40,960 = 163,840 asked for here, so most of the file is still missing after the first
        // write.
        QVERIFY(bytes.size() > 4 * kSent);
        // The test holds the pipe's writing end: the read of the rest waits until it closes, as it
        // does whatever happens, so the slow decode always ends.
        const int writer = ::open(slow.toLocal8Bit().constData(), O_RDWR);
        // Opening a FIFO for reading and writing returns at once on Linux, while opening it for
        // writing alone would wait for a reader, and none exists yet.
        QVERIFY(writer >= 0);
        // Runs on an early return from a failed check too. It is declared after the services, so
        // the pipe closes before the engine is destroyed.
        const auto endSlowRead = qScopeGuard([writer] { ::close(writer); });
        // Written before the covers exist, so the start is already waiting when the read begins.
        QCOMPARE(::write(writer, bytes.constData(), size_t(kSent)), ssize_t(kSent));
        auto covers = make(engine, QStringLiteral(R"(
            Item {
                readonly property bool slowLoading: slowCover.status === Image.Loading
                readonly property bool quickReady: quickCover.status === Image.Ready
                Image { id: slowCover; asynchronous: true; sourceSize: Qt.size(64, 64); source: Assets.imageUrl("Images", "%1") }
                Image { id: quickCover; asynchronous: true; sourceSize: Qt.size(64, 64); source: Assets.imageUrl("Images", "%2") }
            })").arg(slow, quick).toUtf8());
        QVERIFY(covers);

        QTRY_VERIFY_WITH_TIMEOUT(covers->property("quickReady").toBool(), OrvoTest::kWaitMs);
        // Checked after the quick cover is ready: this proves that the slow one was still waiting
        // then, not that it had finished or failed first.
        QVERIFY(covers->property("slowLoading").toBool());
    }

    void symbolKnowsItsNames()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        auto known = make(engine, "Symbol { name: \"folder.fill\"; size: 24; color: \"red\" }");
        auto unknown = make(engine, "Symbol { name: \"no.such.symbol\" }");
        // An unknown name still has to produce an item; only its known property tells the
        // difference.
        QVERIFY(known && unknown);
        QVERIFY(known->property("known").toBool());
        QCOMPARE(known->implicitWidth(), 24.0);
        QVERIFY(!unknown->property("known").toBool());
    }
};

ORVO_TEST_MAIN(AssetViewsTest)
#include "tst_assets_views.moc"
