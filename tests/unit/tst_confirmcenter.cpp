/*
 * Exercises a centre that holds at most one pending request. setRequest() fills or clears the
 * slot, card() describes its content as a map, and answer() empties it before running the callback
 * that belongs to the answer. All cases share one ConfirmCenter, so init() clears what the
 * previous case or table row left behind.
 */
#include "Model/Windows/ConfirmCenter.h"

#include "TestMain.h"

#include <QSignalSpy>

namespace {

// Gives each request a fresh id and the trash icon; cases change further fields before handing it
// over. The action may stay empty where only the card is read.
ConfirmRequest question(const QString &title, std::function<void()> action = {})
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = title;
    request.confirm = QStringLiteral("Delete");
    request.icon = QStringLiteral("trash");
    request.action = std::move(action);
    return request;
}

} // namespace

class ConfirmCenterTest : public QObject
{
    Q_OBJECT

    ConfirmCenter m_center;
    ConfirmCenter &center() { return m_center; }

private Q_SLOTS:
    void init() { center().setRequest(std::nullopt); }

    void cardDescribesTheRequest_data()
    {
        // An empty secondTitle leaves the request's field unset, and an empty secondButton expects
        // no second button. A card is destructive only in the rows that can be cancelled and bring
        // no second answer of their own.
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("cancellable");
        QTest::addColumn<QString>("secondTitle");
        QTest::addColumn<bool>("appIcon");
        QTest::addColumn<bool>("warningBadge");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QString>("secondButton");
        QTest::newRow("plain question: red, Cancel") << "trash" << true << "" << false << false << true << "Cancel";
        QTest::newRow("delete immediately: badge") << "trash.slash" << true << "" << false << true << true << "Cancel";
        QTest::newRow("own second answer: accent") << "tag" << true << "Don’t Save" << false << false << false
                                                   << "Don’t Save";
        // Not being cancellable outweighs the title: "Later" is set but no button shows it.
        QTest::newRow("not cancellable: one button") << "globe" << false << "Later" << false << false << false << "";
        QTest::newRow("information") << "info" << false << "" << true << false << false << "";
    }

    void cardDescribesTheRequest()
    {
        QFETCH(QString, icon);
        QFETCH(bool, cancellable);
        QFETCH(QString, secondTitle);
        ConfirmRequest request = question(QStringLiteral("Sure?"));
        request.icon = icon;
        request.cancellable = cancellable;
        if (!secondTitle.isEmpty())
            request.secondTitle = secondTitle;
        center().setRequest(request);
        const QVariantMap card = center().card();
        QCOMPARE(card.value("cardId").toString(), request.id.toString(QUuid::WithoutBraces));
        QCOMPARE(card.value("title").toString(), QString("Sure?"));
        // QTEST takes the expected value from the column of that name, so these four need no
        // QFETCH.
        QTEST(card.value("appIcon").toBool(), "appIcon");
        QTEST(card.value("warningBadge").toBool(), "warningBadge");
        QTEST(card.value("destructive").toBool(), "destructive");
        QTEST(card.value("secondButton").toString(), "secondButton");
    }

    // Clearing before the callback runs is what lets a callback ask again.
    void answerClearsTheRequestBeforeItRunsTheCallback()
    {
        QSignalSpy changes(&center(), &ConfirmCenter::requestChanged);
        QStringList seen;
        ConfirmRequest request = question(QStringLiteral("Empty Trash?"), [&] {
            seen << QStringLiteral("action pending=%1").arg(center().hasRequest());
            center().inform(QStringLiteral("The operation can’t be completed"), QString());
        });
        // Must stay silent: answer(true) runs the action alone.
        request.secondAction = [&] { seen << QStringLiteral("second"); };
        center().setRequest(request);
        center().answer(true);
        QCOMPARE(seen, QStringList({"action pending=0"}));
        // Three changes: the request is set, answer() clears it, and inform() sets the next one
        // from within the action.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(center().title(), QString("The operation can’t be completed"));
        QCOMPARE(center().icon(), QString("info"));

        // Information has no second action: answering false only clears it.
        center().answer(false);
        QVERIFY(!center().hasRequest());
        // Still one entry, so the second action of the question answered earlier did not run.
        QCOMPARE(seen.size(), 1);
    }

    void answerWithNothingPendingDoesNothing()
    {
        QSignalSpy changes(&center(), &ConfirmCenter::requestChanged);
        center().answer(true);
        center().answer(false);
        QCOMPARE(changes.count(), 0);
        QVERIFY(center().card().isEmpty());
    }

    void withdrawnRequestNeverRuns()
    {
        int runs = 0;
        ConfirmRequest request = question(QStringLiteral("One"), [&] { ++runs; });
        request.secondAction = [&] { ++runs; };
        center().setRequest(request);
        // Withdrawing drops both callbacks with the request, so neither answer below finds
        // anything to run.
        center().setRequest(std::nullopt);
        center().answer(true);
        center().answer(false);
        QCOMPARE(runs, 0);
    }
};

ORVO_TEST_MAIN(ConfirmCenterTest)
#include "tst_confirmcenter.moc"
