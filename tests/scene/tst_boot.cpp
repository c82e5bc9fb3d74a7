#include "App/QmlModule.h"
#include "Model/SystemState/SystemState.h"
#include "Views/Boot/BootSequence.h"

#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace {

// The boot screen's wordmark, whose `shown` springs from 0 to 1 as it comes in.
QQuickItem *wordmark(QObject *bootScreen)
{
    for (QQuickItem *item : bootScreen->findChildren<QQuickItem *>()) {
        if (item->property("shown").isValid())
            return item;
    }
    return nullptr;
}

} // namespace

class BootTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sequenceStepsAtTheirTimes()
    {
        ManualClock clock;
        TestServices services(&clock);
        BootSequence sequence;
        services.adopt(&sequence);
        QSignalSpy prewarm(&sequence, &BootSequence::prewarmEnded);
        QSignalSpy finished(&sequence, &BootSequence::finished);
        // The desktop beneath is drawn by the time the bar is due.
        sequence.setDesktopDrawn(true);
        sequence.run();

        struct Expect { qint64 at; bool logo; bool bar; double progress; bool flash; };
        const QList<Expect> steps = {
            {799, false, false, 0, false},
            {800, true, false, 0, false},
            {2000, true, true, 1, false},
            // The bar fades out but keeps its fill.
            {4200, true, false, 1, true},
        };
        for (const Expect &step : steps) {
            clock.advance(step.at - clock.uptimeMs());
            QCOMPARE(sequence.logoVisible(), step.logo);
            QCOMPARE(sequence.showProgress(), step.bar);
            QCOMPARE(sequence.progress(), step.progress);
            QCOMPARE(sequence.flash(), step.flash);
        }
        clock.advance(349);
        QCOMPARE(prewarm.count(), 0);
        clock.advance(1);
        QCOMPARE(prewarm.count(), 1);
        clock.advance(49);
        QCOMPARE(finished.count(), 0);
        clock.advance(1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(clock.uptimeMs(), 4600);
    }

    // The desktop beneath is wanted at the bar's time, and the bar, with every step after it, waits
    // for the first frame that shows the desktop: a first start takes seconds to draw it.
    void theBarWaitsForTheDesktopToBeDrawn()
    {
        ManualClock clock;
        TestServices services(&clock);
        BootSequence sequence;
        services.adopt(&sequence);
        QSignalSpy finished(&sequence, &BootSequence::finished);
        sequence.run();
        clock.advance(BootSequence::progressAt - 1);
        QVERIFY(sequence.logoVisible());
        QVERIFY(!sequence.desktopWanted());
        clock.advance(1);
        QVERIFY(sequence.desktopWanted());
        QVERIFY(!sequence.showProgress());

        clock.advance(3000);
        QVERIFY(!sequence.showProgress());
        QCOMPARE(sequence.progress(), 0.0);
        sequence.setDesktopDrawn(true);
        QVERIFY(sequence.showProgress());
        QCOMPARE(sequence.progress(), 1.0);
        clock.advance(BootSequence::flashAt - BootSequence::progressAt - 1);
        QVERIFY(!sequence.flash());
        clock.advance(1);
        QVERIFY(sequence.flash());
        clock.advance(BootSequence::finishAt - BootSequence::flashAt);
        QCOMPARE(finished.count(), 1);

        // Drawn once, the desktop stays drawn: a sequence run again keeps the designed times.
        sequence.run();
        clock.advance(BootSequence::progressAt);
        QVERIFY(sequence.showProgress());
    }

    void abandonedSequenceNeverFinishes()
    {
        ManualClock clock;
        TestServices services(&clock);
        auto sequence = std::make_unique<BootSequence>();
        services.adopt(sequence.get());
        bool finished = false;
        connect(sequence.get(), &BootSequence::finished, this, [&] { finished = true; });
        sequence->run();
        clock.advance(2000);
        sequence.reset();
        clock.advance(10000);
        QVERIFY(!finished);
    }

    // The boot screen's first frame is drawn without the desktop, however long that frame takes to
    // come, and the sequence's time runs from it; the desktop beneath is drawn from the bar's
    // time on, and the bar waits for the first frame that shows it.
    void theBootRunsFromItsFirstFrameAndDrawsTheDesktopLater()
    {
        ManualClock clock;
        TestServices services(&clock);
        QQmlComponent component(&services.engine(), QUrl("qrc:/OrvoOS/App/RootView.qml"));
        QQuickWindow window;
        window.resize(1280, 800);
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());
        auto *sequence = root->findChild<BootSequence *>(QStringLiteral("bootSequence"));
        QQuickItem *desktop = root->findChild<QQuickItem *>(QStringLiteral("desktopLayer"));
        QVERIFY(sequence && desktop);

        // A first start's first frame takes seconds.
        clock.advance(5000);
        QVERIFY(!sequence->logoVisible());
        QVERIFY(!desktop->isVisible());
        window.show();
        QTRY_VERIFY(sequence->parent()->property("started").toBool());
        clock.advance(BootSequence::logoAt - 1);
        QVERIFY(!sequence->logoVisible());
        clock.advance(1);
        QVERIFY(sequence->logoVisible());
        // The wordmark comes in, and the desktop is drawn only at the bar's time.
        QQuickItem *mark = wordmark(sequence->parent());
        QVERIFY(mark);
        QTRY_VERIFY(mark->property("shown").toDouble() > 0.99);
        clock.advance(BootSequence::progressAt - BootSequence::logoAt - 1);
        QVERIFY(!desktop->isVisible());
        clock.advance(1);
        QVERIFY(desktop->isVisible());
        QVERIFY(!sequence->showProgress());
        QTRY_VERIFY(sequence->showProgress());
        QVERIFY(sequence->desktopDrawn());
    }

    // While the wordmark is still coming in at the bar's time, as on a loaded machine, whose
    // frames come slowly, the desktop waits for it.
    void theDesktopWaitsForTheWordmark()
    {
        ManualClock clock;
        TestServices services(&clock);
        QQmlComponent component(&services.engine(), QUrl("qrc:/OrvoOS/Views/Boot/BootView.qml"));
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        auto *sequence = view->findChild<BootSequence *>(QStringLiteral("bootSequence"));
        QVERIFY(sequence);
        QQuickItem *mark = wordmark(view.get());
        QVERIFY(mark);
        // The bar's time comes at once, while the wordmark's spring has just begun.
        sequence->run();
        clock.advance(BootSequence::progressAt);
        QVERIFY(sequence->desktopWanted());
        QVERIFY(mark->property("shown").toDouble() < 0.97);
        QVERIFY(!view->property("desktopWanted").toBool());
        QTRY_VERIFY(view->property("desktopWanted").toBool());
    }

    // The boot screen leaving because of a restart must not bring the desktop back.
    void restartDuringBootStaysOff()
    {
        ManualClock clock;
        TestServices services(&clock);
        SystemState &system = services.root().system();
        int relaunches = 0;
        system.setPowerActions([&] { ++relaunches; }, [] {});
        QQmlComponent component(&services.engine(), QUrl("qrc:/OrvoOS/App/RootView.qml"));
        QQuickWindow window;
        window.resize(1280, 800);
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        qobject_cast<QQuickItem *>(root.get())->setParentItem(window.contentItem());

        QCOMPARE(system.phase(), SystemState::Phase::booting);
        clock.advance(3000);
        system.restart();
        QCOMPARE(system.phase(), SystemState::Phase::off);
        clock.advance(10000);
        QCOMPARE(system.phase(), SystemState::Phase::off);
        QCOMPARE(relaunches, 1);
    }
};

ORVO_TEST_MAIN(BootTest)
#include "tst_boot.moc"
