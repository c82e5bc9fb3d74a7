#include "QmlScene.h"
#include "TestMain.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Two song rows whose numbers and lengths have as many characters but other digits.
const char *const kSongRows = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 200; visible: true
    Column {
        width: 400
        SongRow { objectName: "ones"; width: 400; row: ({id: "a", title: "A", number: 11, length: 71}) }
        SongRow { objectName: "eights"; width: 400; row: ({id: "b", title: "B", number: 88, length: 528}) }
    }
}
)";

// The same sentence with other digits, free and in a width that makes it wrap.
const char *const kParagraphs = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    Column {
        MonospacedDigitsParagraph { objectName: "ones"; width: 400; text: "Restart in 11 seconds to finish" }
        MonospacedDigitsParagraph { objectName: "eights"; width: 400; text: "Restart in 88 seconds to finish" }
        MonospacedDigitsParagraph { objectName: "narrow"; width: 60; text: "Restart in 11 seconds to finish" }
    }
}
)";

QQuickItem *child(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *item : root->childItems()) {
        if (QQuickItem *found = child(item, name))
            return found;
    }
    return nullptr;
}

} // namespace

// Figures that change in place take the same width whatever their digits, so neither they nor
// their neighbours shift.
class MonospacedDigitsSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The system's typeface, whose own digits differ in width.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("Inter"))); }

    void songRowsKeepTheirFiguresWidths()
    {
        QmlScene scene(kSongRows);
        QVERIFY(scene.ready());
        QQuickItem *ones = scene.named("ones");
        QQuickItem *eights = scene.named("eights");
        QVERIFY(ones && eights);
        for (const QString &name : {QStringLiteral("songRowNumber"), QStringLiteral("songRowLength")}) {
            QQuickItem *one = child(ones, name);
            QQuickItem *eight = child(eights, name);
            QVERIFY2(one && eight, qPrintable(name));
            QTRY_VERIFY(one->width() > 0);
            QCOMPARE(one->width(), eight->width());
        }
    }

    // A sentence keeps its words' places whatever its count's digits, and wraps within its width.
    void paragraphsKeepTheirWordsPlaces()
    {
        QmlScene scene(kParagraphs);
        QVERIFY(scene.ready());
        QQuickItem *ones = scene.named("ones");
        QQuickItem *eights = scene.named("eights");
        QQuickItem *narrow = scene.named("narrow");
        QVERIFY(ones && eights && narrow);
        QTRY_VERIFY(ones->childItems().size() > 5 && ones->height() > 0);
        const auto places = [](QQuickItem *paragraph) {
            QList<QPointF> found;
            for (QQuickItem *word : paragraph->childItems())
                found.append(word->position());
            return found;
        };
        QCOMPARE(places(ones), places(eights));
        QTRY_VERIFY(narrow->height() > 2 * ones->height());
    }
};

ORVO_TEST_MAIN(MonospacedDigitsSceneTest)
#include "tst_monospaceddigits_scene.moc"
