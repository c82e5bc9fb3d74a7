/*
 * Checks which wallpaper is shown and when it changes, first through the plain functions of
 * WallpaperSchedule, then through a live WallpaperChoice made from QML and driven by a manual
 * clock. A photo comes first, then a fixed number from 1 to 16, then the hour if the appearance is
 * automatic, and last the light or dark setting. The live tests count pictureChanged along with
 * the identity, so a missed change and a needless one both fail.
 */
#include "Core/Assets/WallpaperChoice.h"
#include "Core/Assets/WallpaperSchedule.h"

#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Local time in June 2026. The day is passed only where a result falls past midnight.
QDateTime at(int hour, int minute, int second = 0, int day = 15)
{
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute, second));
}
} // namespace

class WallpaperTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureFollowsTheHour_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("picture");
        // Indexed by hour. Neighbouring hours may share a picture: 16 from 1:00 to 4:59, 5 from
        // 9:00, 7 from 12:00 and 14 from 20:00 to midnight. That leaves 16 distinct pictures in a
        // day, which the tests of the next change and of the full day rely on.
        const int expected[24] = {15, 16, 16, 16, 16, 1, 2, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14, 14};
        for (int h = 0; h < 24; ++h)
            QTest::addRow("%02d:00", h) << h << expected[h];
    }

    void pictureFollowsTheHour()
    {
        QFETCH(int, hour);
        QFETCH(int, picture);
        QCOMPARE(WallpaperSchedule::pictureForHour(hour), picture);
        // The arguments are the fixed choice, automatic appearance, dark and the hour. With 0 for
        // no fixed choice and automatic on, the hour decides even though dark is set.
        QCOMPARE(WallpaperSchedule::pictureNumber(0, true, true, hour), picture);
    }

    void fixedChoiceThenAppearanceDecide()
    {
        // Hour 3 would give picture 16, so the 7 shows that a fixed choice wins over automatic.
        QCOMPARE(WallpaperSchedule::pictureNumber(7, true, false, 3), 7);
        QCOMPARE(WallpaperSchedule::pictureNumber(16, false, false, 3), 16);
        QCOMPARE(WallpaperSchedule::pictureNumber(0, false, false, 3), 11);
        // Hour 12 would give 7; with automatic off the hour is ignored, and dark gives 16 where
        // light gave 11.
        QCOMPARE(WallpaperSchedule::pictureNumber(0, false, true, 12), 16);
        // Out-of-range stored choices count as no choice.
        QCOMPARE(WallpaperSchedule::pictureNumber(17, false, true, 12), 16);
        // Automatic is on here, so dropping the -1 leads to the picture for hour 12, which is 7.
        QCOMPARE(WallpaperSchedule::pictureNumber(-1, true, true, 12), 7);
        QCOMPARE(WallpaperSchedule::fileName(5), QString("wallpaper-05.jpg"));
        QCOMPARE(WallpaperSchedule::identity(QString(), 5), QString("desert-5"));
        QCOMPARE(WallpaperSchedule::identity("/p/a.jpg", 5), QString("/p/a.jpg"));
    }

    void nextChangeSkipsHoursWithTheSamePicture_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("next");
        QTest::newRow("just before dawn") << at(4, 59, 30) << at(5, 0);
        QTest::newRow("deep night") << at(1, 10) << at(5, 0);
        // Hours 9 and 10 both show picture 5, so from 9:15 the next change is at 11:00 and not at
        // 10:00.
        QTest::newRow("late morning spans two hours") << at(9, 15) << at(11, 0);
        QTest::newRow("evening runs to midnight") << at(20, 30) << at(0, 0, 0, 16);
        // The result lies strictly after now: at 12:00 picture 7 has just begun and lasts until
        // 14:00. Returning 12:00 itself would book a call that is due at once, again and again.
        QTest::newRow("exactly on a boundary") << at(12, 0) << at(14, 0);
    }

    void nextChangeSkipsHoursWithTheSamePicture()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, next);
        QCOMPARE(WallpaperSchedule::nextChange(now), next);
    }

    void dynamicPictureChangesOnTheHourWithOneScheduledCall()
    {
        ManualClock clock(at(4, 59, 30));
        TestServices services(&clock);
        const auto made = services.make<WallpaperChoice>("WallpaperChoice {}");
        WallpaperChoice &choice = *made;
        QSignalSpy changed(&choice, &WallpaperChoice::pictureChanged);
        QCOMPARE(choice.wallpaperIndex(), 16);
        QCOMPARE(choice.identity(), QString("desert-16"));
        QVERIFY(choice.source().toLocalFile().endsWith("Wallpapers/wallpaper-16.jpg"));
        QCOMPARE(clock.pendingCount(&choice), 1);

        // From 4:59:30 the change is 30000 ms away, so one millisecond short of it nothing may
        // happen.
        clock.advance(29999);
        QCOMPARE(changed.count(), 0);
        clock.advance(1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(choice.wallpaperIndex(), 1);
        QCOMPARE(clock.pendingCount(&choice), 1);

        // A whole day passes with one change per distinct picture and never more than one call waiting.
        clock.advance(24 * 3600 * 1000);
        // From 5:00 to 5:00 the next day each of the 16 pictures comes up once, ending with
        // picture 1 again; the leading 1 is the change already counted.
        QCOMPARE(changed.count(), 1 + 16);
        QCOMPARE(clock.pendingCount(&choice), 1);
    }

    void fixedAndAppearanceChoicesChangeOnlyWhenTheIdentityDoes()
    {
        ManualClock clock(at(10, 0));
        TestServices services(&clock);
        const auto made = services.make<WallpaperChoice>("WallpaperChoice {}");
        WallpaperChoice &choice = *made;
        QSignalSpy changed(&choice, &WallpaperChoice::pictureChanged);

        // At 10:00 the automatic picture is 5. Turning automatic off gives the light picture 11,
        // and dark then gives 16: two changes.
        choice.setAutoAppearance(false);
        QCOMPARE(choice.wallpaperIndex(), 11);
        choice.setIsDark(true);
        QCOMPARE(choice.wallpaperIndex(), 16);
        QCOMPARE(changed.count(), 2);

        choice.setFixedWallpaper(3);
        QCOMPARE(choice.identity(), QString("desert-3"));
        // Neither the repeated choice nor the light setting alters "desert-3", so the count stays
        // at the 3 reached by the first call.
        choice.setFixedWallpaper(3);
        choice.setIsDark(false);
        QCOMPARE(changed.count(), 3);

        // With a fixed picture nothing needs the clock.
        clock.advance(24 * 3600 * 1000);
        QCOMPARE(changed.count(), 3);
    }

    // The photo is shown at once; once its decode, off the main thread, fails, the system picture
    // is, and the choice stays. The picture stands for the desktop's, which asks for the photo.
    void unreadablePhotoFallsBackToTheSystemPicture()
    {
        // Hour 12 makes picture 7 the system picture, which is the "desert-7" expected after the
        // fallback.
        ManualClock clock(at(12, 30));
        QTemporaryDir dir;
        const QString photo = dir.path() + "/holiday.png";
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(photo));
        const QString notAPicture = dir.path() + "/notes.png";
        QFile file(notAPicture);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
        file.close();

        TestServices services(&clock);
        const auto made = services.make<QQuickItem>(R"(import QtQuick
Item {
    property alias choice: choice
    property alias picture: picture
    WallpaperChoice { id: choice }
    Image { id: picture; sourceSize: Qt.size(320, 200); asynchronous: true }
})");
        QVERIFY(made);
        // Both references point into the QML tree that made owns, so they are valid only while it
        // lives.
        auto &choice = *made->property("choice").value<WallpaperChoice *>();
        auto &picture = *made->property("picture").value<QObject *>();
        QSignalSpy changed(&choice, &WallpaperChoice::pictureChanged);
        choice.setPhotoWallpaper(photo);
        QCOMPARE(choice.identity(), photo);
        QCOMPARE(changed.count(), 1);
        // No binding joins the Image to the choice, so the source is handed over by hand after
        // each new photo.
        picture.setProperty("source", choice.source());
        // Status 1 is Image.Ready.
        QTRY_COMPARE_WITH_TIMEOUT(picture.property("status").toInt(), 1, 30000);
        QCOMPARE(picture.property("implicitWidth").toInt(), 64);

        choice.setPhotoWallpaper(notAPicture);
        QCOMPARE(choice.identity(), notAPicture);
        picture.setProperty("source", choice.source());
        QTRY_COMPARE_WITH_TIMEOUT(choice.identity(), QString("desert-7"), 30000);
        // The picture comes empty, without an error of the Image: the choice tells why.
        QTRY_COMPARE_WITH_TIMEOUT(picture.property("status").toInt(), 1, 30000);
        QCOMPARE(picture.property("implicitWidth").toInt(), 0);
        QCOMPARE(choice.photoWallpaper(), notAPicture);
        // One change for the good photo, one for the unreadable one, and one for the fallback to
        // the system picture.
        QCOMPARE(changed.count(), 3);
    }
};

ORVO_TEST_MAIN(WallpaperTest)
#include "tst_wallpaper.moc"
