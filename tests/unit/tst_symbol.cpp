#include "Core/Assets/SymbolTable.h"

#include "TestMain.h"

#include <QFileInfo>
#include <QSvgRenderer>

class SymbolTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyNameHasAValidPicture()
    {
        const QStringList names = SymbolTable::names();
        QVERIFY(names.contains("folder.fill"));
        for (const QString &name : names) {
            const QString path = SymbolTable::filePath(name);
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(name));
            QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(name));
        }
    }

    void unknownNamesDrawNothing()
    {
        QVERIFY(SymbolTable::filePath("no.such.symbol").isEmpty());
        QVERIFY(SymbolTable::filePath("").isEmpty());
        QVERIFY(SymbolTable::render("no.such.symbol", 32, Qt::red).isNull());
    }

    void renderingRecoloursTheShape()
    {
        const QColor tint(10, 200, 30);
        for (const QString name : {"trash", "folder.fill"}) {
            const QImage image = SymbolTable::render(name, 48, tint).convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(image.size(), QSize(48, 48));
            int opaque = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.alpha() == 255) {
                        ++opaque;
                        QCOMPARE(c.rgb(), tint.rgb());
                    }
                }
            QVERIFY2(opaque > 100, qPrintable(name));
            QVERIFY2(opaque < 48 * 48, qPrintable(name));
        }
    }
};

ORVO_TEST_MAIN(SymbolTest)
#include "tst_symbol.moc"
