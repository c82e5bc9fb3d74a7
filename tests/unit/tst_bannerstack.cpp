/*
 * Checks the arithmetic of swiping a banner away and the list model that hands the store's banners
 * to a view. The swipe tests call plain functions with numbers. The model test posts and dismisses
 * through a SystemState and watches which row signals the model sends in answer. Its clock is
 * never advanced, so no banner expires in between.
 */
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"
#include "Views/Banners/BannerStackModel.h"
#include "Views/Banners/BannerSwipe.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

class BannerStackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void swipeDecision_data()
    {
        QTest::addColumn<qreal>("travel");
        QTest::addColumn<qreal>("velocity");
        QTest::addColumn<bool>("dismisses");
        QTest::newRow("41 points, let go at rest") << 41.0 << 0.0 << true;
        // The limit itself does not dismiss: at rest, the travel must be more than 40.
        QTest::newRow("exactly 40 points") << 40.0 << 0.0 << false;
        QTest::newRow("39 points, slowly") << 39.0 << 200.0 << false;
        // Short of the limit, the predicted end decides. From the same 39 points a velocity of 200
        // is too little and 300 is enough.
        QTest::newRow("39 points, flicked") << 39.0 << 300.0 << true;
        QTest::newRow("10 points, hard flick") << 10.0 << 2000.0 << true;
        QTest::newRow("far to the left") << -200.0 << 0.0 << false;
        // The banner is still left of its start when let go, so even a hard flick to the right
        // keeps it.
        QTest::newRow("left, flicked back right") << -5.0 << 2000.0 << false;
    }
    void swipeDecision()
    {
        QFETCH(qreal, travel);
        QFETCH(qreal, velocity);
        QFETCH(bool, dismisses);
        QCOMPARE(BannerSwipe::dismisses(travel, BannerSwipe::predictedEnd(travel, velocity)), dismisses);
    }

    void aLeftwardSwipeOnlyGivesALittle()
    {
        QCOMPARE(BannerSwipe::offsetFor(60), 60.0);
        // Leftward travel is scaled to 15 percent: -60 * 0.15 = -9.
        QCOMPARE(BannerSwipe::offsetFor(-60), -9.0);
        QCOMPARE(BannerSwipe::offsetFor(0), 0.0);
    }

    // A banner keeps its row while others come and go, so only the changed ones animate.
    void rowsFollowTheStoreByIdentity()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        BannerStackModel model;
        // Attached before the model gets its system, so the tester also checks the rows and
        // signals that follow from setSystem().
        QAbstractItemModelTester tester(&model);
        model.setSystem(&system);
        const auto post = [&](const QString &title) {
            const Banner banner{QUuid::createUuid(), AppID::files, title, QStringLiteral("m"), std::nullopt};
            system.overlays().notify(banner, false);
            return banner;
        };
        const auto titles = [&] {
            QStringList list;
            for (int row = 0; row < model.rowCount(); ++row)
                list << model.index(row).data(BannerStackModel::TitleRole).toString();
            return list;
        };
        const Banner first = post("1");
        const Banner second = post("2");
        post("3");
        post("4");

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The store keeps four, so "1" leaves row 0 and "5" arrives. The insertion is reported at
        // row 3, not 4, which shows that the removal comes first.
        post("5");
        QCOMPARE(titles(), QStringList({"2", "3", "4", "5"}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 0);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);

        // "1" was already pushed out, so this changes nothing; only dismissing "2" raises the
        // removals from one to two.
        system.overlays().dismissBanner(QUuid(first.id));
        system.overlays().dismissBanner(second.id);
        QCOMPARE(titles(), QStringList({"3", "4", "5"}));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(reset.count(), 0);
        // The id is given without braces: 32 hex digits and 4 hyphens make 36 characters, while
        // braces would make 38.
        QCOMPARE(model.index(0).data(BannerStackModel::IdRole).toString().size(), 36);
        QCOMPARE(model.index(0).data(BannerStackModel::AppRole).toString(), QString("files"));
        // The banners were posted with std::nullopt as their last field, which the role turns into
        // an empty string.
        QCOMPARE(model.index(0).data(BannerStackModel::OpensRole).toString(), QString());
    }
};

ORVO_TEST_MAIN(BannerStackTest)
#include "tst_bannerstack.moc"
