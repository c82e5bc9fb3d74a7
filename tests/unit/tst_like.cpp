/*
 * Checks the like button from the inside out: first the plain arithmetic of LikeToggle for the
 * count and the dots, then how the QML button reacts to taps, and last the press offered to
 * assistive technology. The QML snippets write edited values back to the button in their handlers,
 * so each tap starts from the result of the one before. The animations run in real time, so their
 * effects are waited for.
 */
#include "Kit/LikeButton/LikeToggle.h"

#include "TestMain.h"
#include "TestServices.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

class LikeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void countFollowsTheToggle_data()
    {
        QTest::addColumn<bool>("likedNow");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("like counts up") << true << 4 << 5;
        QTest::newRow("unlike counts down") << false << 5 << 4;
        QTest::newRow("like from zero") << true << 0 << 1;
        // One less than 0 would be -1; the result is held at 0 instead.
        QTest::newRow("unlike at zero never reads -1") << false << 0 << 0;
    }

    void countFollowsTheToggle()
    {
        QFETCH(bool, likedNow);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(LikeToggle::countAfter(likedNow, count), expected);
    }

    void dotsRingTheHeartClockwiseFromTheRight()
    {
        const QPointF first = LikeToggle::dotOffset(0, 20, true);
        // qFuzzyCompare compares relative to the size of the numbers and is of no use against
        // zero, so the coordinate that should be 0 gets an absolute tolerance.
        QVERIFY(qFuzzyCompare(first.x(), 20.0) && qAbs(first.y()) < 1e-9);
        // Dot 2 is a quarter turn on from dot 0, and y grows downwards, so it lies straight below
        // the centre. With false as the last argument a radius of 20 puts the dot at 7, while true
        // above leaves it at 20.
        const QPointF below = LikeToggle::dotOffset(2, 20, false);
        QVERIFY(qAbs(below.x()) < 1e-9 && qFuzzyCompare(below.y(), 7.0));
    }

    void likePopsAndBurstsWhileUnlikeOnlyToggles()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import OrvoOS
            LikeButton {
                liked: false
                count: 0
                onLikedEdited: value => liked = value
                onCountEdited: value => count = value
            }
        )", QUrl());
        std::unique_ptr<QObject> button(component.create());
        QVERIFY2(button, qPrintable(component.errorString()));
        // Reads the property anew on each call, so the same lambda can be polled while bursts come
        // and go.
        const auto bursts = [&] { return button->property("bursts").toList().size(); };

        // The caller's count was out of step with its liked state: unliking must not show -1.
        button->setProperty("liked", true);
        QMetaObject::invokeMethod(button.get(), "tap");
        QCOMPARE(button->property("liked").toBool(), false);
        QCOMPARE(button->property("count").toInt(), 0);
        QCOMPARE(bursts(), 0);

        QMetaObject::invokeMethod(button.get(), "tap");
        QCOMPARE(button->property("liked").toBool(), true);
        QCOMPARE(button->property("count").toInt(), 1);
        QCOMPARE(bursts(), 1);
        // The scale passes 1.1 only during the pop, so it is polled while the animation runs.
        QTRY_VERIFY(button->property("heartScale").toDouble() > 1.1);

        // Unlike and like again at once: two bursts overlap, each leaves on its own.
        QMetaObject::invokeMethod(button.get(), "tap");
        QMetaObject::invokeMethod(button.get(), "tap");
        // Of the two taps the first unlikes and adds no burst; the second likes and adds one to
        // the burst still running from before: 1 + 1 = 2.
        QCOMPARE(bursts(), 2);
        QTRY_COMPARE(bursts(), 0);
        QTRY_COMPARE(button->property("heartScale").toDouble(), 1.0);
        // The quick pair of taps went from 1 to 0 and back to 1, so the count ends where it was.
        QCOMPARE(button->property("count").toInt(), 1);
    }

    // Assistive technology presses the button through its accessible action, as a click would.
    void accessiblePressToggles()
    {
        TestServices services;
        QQmlComponent component(&services.engine());
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Window {
                visible: true
                width: 80; height: 80
                property alias button: button
                LikeButton {
                    id: button
                    onLikedEdited: value => liked = value
                }
            }
        )", QUrl());
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        // The alias in the snippet makes the inner button reachable as a property of the window.
        auto *button = window->property("button").value<QQuickItem *>();
        // Qt keeps the interface in its own cache and owns it, so it is not deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Like"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(button->property("liked").toBool(), true);
        // The name says what the next press will do, so it changes along with the state.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Unlike"));
    }
};

ORVO_TEST_MAIN(LikeTest)
#include "tst_like.moc"
