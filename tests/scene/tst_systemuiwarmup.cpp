#include "App/QmlModule.h"
#include "Model/SystemState/SystemState.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

// The warm-up lives only while the flag is up, takes no input, and starts afresh each mounting.
class SystemUIWarmupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mountsFreshWhileTheFlagIsUp()
    {
        TestServices services;
        SystemState *system = &services.root().system();
        system->setPrewarmingSystemUI(true);
        QQmlComponent component(&services.engine());
        component.setData("import QtQuick\nimport OrvoOS\n"
                          "Loader { active: SystemState.prewarmingSystemUI; sourceComponent: SystemUIWarmup {} }",
                          QUrl("qrc:/warmup.qml"));
        std::unique_ptr<QObject> loader(component.create());
        QVERIFY2(loader, qPrintable(component.errorString()));
        const auto warmup = [&] { return loader->property("item").value<QQuickItem *>(); };

        QVERIFY(warmup());
        QVERIFY(!warmup()->isEnabled());
        warmup()->setProperty("text", "typed");
        warmup()->setProperty("switchOn", true);
        warmup()->setProperty("value", 0.9);

        system->setPrewarmingSystemUI(false);
        QVERIFY(!warmup());

        system->setPrewarmingSystemUI(true);
        QVERIFY(warmup());
        QCOMPARE(warmup()->property("text").toString(), QString());
        QCOMPARE(warmup()->property("switchOn").toBool(), false);
        QCOMPARE(warmup()->property("value").toDouble(), 0.5);
    }

    // The first scroll of a page brings its soft top edge and the blur of its pinned bar; both
    // pass the content through textures of their own, which the warm-up draws with content in.
    void holdsTheBandsAScrolledPageDraws()
    {
        TestServices services;
        services.root().system().setPrewarmingSystemUI(true);
        QQmlComponent component(&services.engine());
        component.setData("import QtQuick\nimport OrvoOS\nSystemUIWarmup {}", QUrl("qrc:/warmup.qml"));
        std::unique_ptr<QObject> warmup(component.create());
        QVERIFY2(warmup, qPrintable(component.errorString()));

        for (const char *name : {"warmupSoftEdge", "warmupPinnedBar"}) {
            auto *band = warmup->findChild<QQuickItem *>(QString::fromLatin1(name));
            QVERIFY2(band, name);
            QVERIFY2(band->isVisible() && band->width() > 0 && band->height() > 0, name);
        }
        auto *edge = warmup->findChild<QQuickItem *>(QStringLiteral("warmupSoftEdge"));
        auto *content = edge->property("content").value<QQuickItem *>();
        QVERIFY(content);
        QVERIFY(edge->property("depth").toDouble() > 0);
        QVERIFY(!content->childItems().isEmpty());
        QVERIFY(content->childrenRect().intersects(edge->property("contentRect").toRectF()));

        // The warm-up is gone after a fixed time, loaded machine or not: its blur shows at once
        // instead of waiting for its placement to settle, which it might not live to see.
        auto *bar = warmup->findChild<QQuickItem *>(QStringLiteral("warmupPinnedBar"));
        auto *blur = bar->findChild<QQuickItem *>(QStringLiteral("blurShaded"));
        QVERIFY(blur);
        QCOMPARE(blur->opacity(), 1.0);
    }
};

ORVO_TEST_MAIN(SystemUIWarmupTest)
#include "tst_systemuiwarmup.moc"
