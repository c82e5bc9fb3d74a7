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
