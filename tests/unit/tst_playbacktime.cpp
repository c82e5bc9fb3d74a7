/*
 * Checks how playback seconds become clock text and a progress fraction. The row-driven tests call
 * PlaybackTime's static functions with the locale or length passed in, so they need no services.
 * One test instead adopts a PlaybackTime object into the test services and lets the Localization
 * there decide the format.
 */
#include "Core/Localization/PlaybackTime.h"
#include "Core/Localization/Localization.h"

#include "TestMain.h"
#include "TestServices.h"

#include <limits>

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

FormatLocale locale(const QString &language, const QString &region)
{
    FormatLocale result;
    result.language = language;
    result.region = region;
    return result;
}
}

class PlaybackTimeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "en" << "US" << "0:00";
        QTest::newRow("rounded down, not to nearest") << 59.99 << "en" << "US" << "0:59";
        QTest::newRow("a minute") << 60.0 << "en" << "US" << "1:00";
        // 4503.9 drops to 4503 whole seconds, which is 75 * 60 + 3; the minutes simply keep
        // growing and no hours field appears.
        QTest::newRow("minutes are not capped at an hour") << 4503.9 << "en" << "US" << "75:03";
        // NaN, infinity and negative input have no clock reading, so all three fall back to zero.
        QTest::newRow("not a number") << kNaN << "en" << "US" << "0:00";
        QTest::newRow("infinite") << kInfinity << "en" << "US" << "0:00";
        QTest::newRow("negative") << -3.5 << "en" << "US" << "0:00";
        QTest::newRow("Finnish separator") << 187.0 << "fi" << "FI" << "3.07";
        QTest::newRow("Arabic digits") << 187.0 << "ar" << "EG" << "٣:٠٧";
    }
    void format()
    {
        QFETCH(double, seconds);
        QFETCH(QString, language);
        QFETCH(QString, region);
        QFETCH(QString, expected);
        QCOMPARE(PlaybackTime::format(seconds, locale(language, region)), expected);
    }

    void followsTheInterfaceFormatLocale()
    {
        TestServices services;
        Localization &localization = services.root().localization();
        PlaybackTime time;
        services.adopt(&time);
        localization.setFormatLocale(locale("en", "US"));
        // The difference is rounded, not the position: 200 - 65.7 = 134.3 gives 2:14, where
        // cutting the position to 65 first would give 135, or 2:15. The sign is U+2212, not a
        // hyphen, and it stays even at zero.
        QCOMPARE(time.remaining(65.7, 200), QStringLiteral("\u22122:14"));
        QCOMPARE(time.remaining(200, 200), QStringLiteral("\u22120:00"));
        // The object adopted earlier must pick up the new locale without being rebuilt.
        localization.setFormatLocale(locale("fi", "FI"));
        QCOMPARE(time.format(187), QStringLiteral("3.07"));
    }

    void shownAndFraction_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("fraction");
        QTest::newRow("midway") << 50.0 << 200.0 << 50.0 << 0.25;
        QTest::newRow("past the end") << 250.0 << 200.0 << 200.0 << 1.0;
        QTest::newRow("before the start") << -4.0 << 200.0 << 0.0 << 0.0;
        QTest::newRow("nothing loaded") << 12.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative length") << 12.0 << -5.0 << 0.0 << 0.0;
        // NaN makes every ordering comparison false, so a clamp built on comparisons alone could
        // let it through; both results must still be 0.
        QTest::newRow("position not a number") << kNaN << 200.0 << 0.0 << 0.0;
        QTest::newRow("length not a number") << 12.0 << kNaN << 0.0 << 0.0;
    }
    void shownAndFraction()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, shown);
        QFETCH(double, fraction);
        QCOMPARE(PlaybackTime::shown(position, duration), shown);
        // The fraction is taken from the clamped position: 250 of 200 is first shown as 200, and
        // 200 / 200 gives 1.
        QCOMPARE(PlaybackTime::fraction(PlaybackTime::shown(position, duration), duration), fraction);
    }
};

ORVO_TEST_MAIN(PlaybackTimeTest)
#include "tst_playbacktime.moc"
