/*
 * Puts a ConfirmDialog in a small window above a click counter and a text field, then answers it
 * with simulated keys and clicks. A request goes in through the scene's ConfirmCenter, the dialog
 * shows it as a card, and the answer comes back as a callback, counted in Calls, and as
 * hasRequest() turning false. Cards take time to arrive and leave, so a test waits for
 * restingCard() before it reads or clicks a card. The scene is built anew for each test function
 * and data row, so requests and click counts don't carry over.
 */
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "App/SystemServices.h"
#include "Kit/Controls/ControlLook.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The dialog over a catcher that counts the clicks it lets through, and a text field that holds the
// keyboard before the dialog comes up.
const char *const kConfirmDialogScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 640; height: 480; visible: true
    property alias field: field
    property alias dialog: dialog
    property int clicksBelow: 0

    MouseArea {
        anchors.fill: parent
        onClicked: clicksBelow++
    }
    TextInput {
        id: field
        width: 200; height: 20
        focus: true
    }
    ConfirmDialog {
        id: dialog
        anchors.fill: parent
    }
}
)";

// Counts instead of flags, so a callback that ran twice would fail a comparison with 1. The
// callbacks from question() hold this by reference, so they may run only while it lives.
struct Calls
{
    int action = 0;
    int second = 0;
};

// Each call makes a new id, so two questions with the same words are still different requests.
// Without a second action, the second button and Escape have nothing to run and just clear the
// request.
ConfirmRequest question(Calls &calls, bool cancellable = true, const QString &secondTitle = {},
                        bool withSecondAction = true, const QString &icon = QStringLiteral("trash"))
{
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = QStringLiteral("Delete “Notes.txt” immediately?");
    request.message = QStringLiteral("You can't undo this action.");
    request.confirm = QStringLiteral("Delete");
    request.icon = icon;
    request.cancellable = cancellable;
    // An empty title keeps ConfirmRequest's own default, which the first row of
    // buttonsFollowTheKindOfQuestion expects to read "Cancel".
    if (!secondTitle.isEmpty())
        request.secondTitle = secondTitle;
    if (withSecondAction)
        request.secondAction = [&calls] { ++calls.second; };
    request.action = [&calls] { ++calls.action; };
    return request;
}

// The button must hold an item named dialogButtonBackground, because the lookup's result is used
// directly.
QColor fillOf(QQuickItem *button)
{
    return SceneQuery::firstNamed(button, "dialogButtonBackground")->property("color").value<QColor>();
}

} // namespace

class ConfirmDialogSceneTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QmlScene> scene;
    // The scene's root's centre, which its dialog shows.
    ConfirmCenter &center() const { return scene->services().confirm(); }
    // Borrowed from the scene, which owns it: valid from init() until cleanup() destroys the
    // scene.
    QQuickWindow *window = nullptr;

    // Empty with no dialog up, and two long while one card replaces another, so callers that need
    // a single card go through restingCard().
    QList<QQuickItem *> cards() const { return SceneQuery::visibleNamed(window->contentItem(), "confirmCard"); }

    // The one card on screen once it has come to rest.
    QQuickItem *restingCard() const
    {
        // Both conditions matter. During a replacement the old and the new card make two, so the
        // wait goes on until the old one has left, and a progress below 1.0 means the card is
        // still moving and a click could miss its button. A timeout gives null, which callers
        // check before using the card.
        if (!QTest::qWaitFor([this] {
                const QList<QQuickItem *> shown = cards();
                return shown.size() == 1 && shown.first()->property("progress").toReal() == 1.0;
            }, OrvoTest::kWaitMs))
            return nullptr;
        return cards().first();
    }

    static QQuickItem *part(QQuickItem *card, const char *name) { return SceneQuery::firstNamed(card, name); }

    void click(QQuickItem *item)
    {
        // The centre is mapped from the item's own coordinates because mouseClick() expects a
        // position in the window.
        QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    // Waits for the dialog item to hide as well as its cards: it fills the window, and a click at
    // the backdrop can reach the catcher only once it is out of the way.
    bool gone() const
    {
        return QTest::qWaitFor([this] { return cards().isEmpty() && !scene->item("dialog")->isVisible(); },
                               OrvoTest::kWaitMs);
    }

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kConfirmDialogScene);
        window = scene->window.get();
        // Items get active focus only in an active window, and the key tests depend on that.
        QVERIFY(scene->active());
    }

    void cleanup()
    {
        scene.reset();
    }

    void informationShowsTheFilesIconAndAnswersOnlyToReturn()
    {
        center().inform(QStringLiteral("The operation can’t be completed"), QStringLiteral("“Notes.txt” is in use."));
        QQuickItem *card = restingCard();
        QVERIFY(card);
        QCOMPARE(card->width(), 221.0);
        QVERIFY(part(card, "confirmAppIcon")->isVisible());
        QVERIFY(!part(card, "confirmTrashIcon")->isVisible());
        // Tested by opacity because a fully transparent item still reports isVisible() as true.
        QCOMPARE(part(card, "warningBadge")->opacity(), 0.0);
        QCOMPARE(part(card, "confirmTitle")->property("text").toString(), QString("The operation can’t be completed"));
        QCOMPARE(part(card, "confirmMessage")->property("text").toString(), QString("“Notes.txt” is in use."));
        QQuickItem *ok = part(card, "confirmButton");
        QCOMPARE(ok->property("title").toString(), QString("OK"));
        QCOMPARE(ok->width(), 190.0);
        // The accent depends on light or dark mode, so the expected colour is taken from the
        // scene's current preference.
        QCOMPARE(fillOf(ok), ControlLook::accent(scene->services().system().preferences().isDark()));
        QVERIFY(!part(card, "secondButton")->isVisible());

        // Neither Escape nor the backdrop sends it away, and no click gets through.
        QTest::keyClick(window, Qt::Key_Escape);
        // Two points near opposite corners of the 640 by 480 window. The right click shows that
        // the request survives it; the count below concerns the left click, as a MouseArea accepts
        // the left button by default.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 470));
        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(630, 10));
        QVERIFY(center().hasRequest());
        QCOMPARE(window->property("clicksBelow").toInt(), 0);

        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(!center().hasRequest());
        QVERIFY(gone());
        // The same point as before now counts, which shows that the earlier 0 came from the dialog
        // and not from a point outside the catcher.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 470));
        QCOMPARE(window->property("clicksBelow").toInt(), 1);
    }

    // An empty secondLabel means the second button must be hidden. The last row passes "Later" and
    // still expects no button, so cancellable decides over the title. Red is expected just for the
    // cancellable question that has no second title of its own.
    void buttonsFollowTheKindOfQuestion_data()
    {
        QTest::addColumn<bool>("cancellable");
        QTest::addColumn<QString>("secondTitle");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QString>("secondLabel");
        QTest::newRow("do it or not: red above Cancel") << true << "" << true << "Cancel";
        QTest::newRow("a second answer of its own: accent") << true << "Don’t Save" << false << "Don’t Save";
        QTest::newRow("not cancellable: no second button") << false << "Later" << false << "";
    }

    void buttonsFollowTheKindOfQuestion()
    {
        QFETCH(bool, cancellable);
        QFETCH(QString, secondTitle);
        QFETCH(bool, destructive);
        QFETCH(QString, secondLabel);
        Calls calls;
        center().setRequest(question(calls, cancellable, secondTitle));
        QQuickItem *card = restingCard();
        QVERIFY(card);
        QCOMPARE(fillOf(part(card, "confirmButton")),
                 destructive ? ControlLook::destructive() : ControlLook::accent(scene->services().system().preferences().isDark()));
        QQuickItem *second = part(card, "secondButton");
        QCOMPARE(second->isVisible(), !secondLabel.isEmpty());
        if (second->isVisible()) {
            QCOMPARE(SceneQuery::firstNamed(second, "dialogButtonLabel")->property("text").toString(), secondLabel);
            // y() is relative to the parent, so this holds as a test of order while both buttons
            // share one.
            QVERIFY(second->y() > part(card, "confirmButton")->y());
        }
    }

    // The Enter row uses an uncancellable question to show that confirming doesn't depend on
    // cancellable. The last row has a second action and expects 0 runs of it: Escape must not
    // reach the action when the question can't be cancelled.
    void keysAnswer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cancellable");
        QTest::addColumn<bool>("withSecondAction");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("stillShown");
        QTest::newRow("Return confirms") << int(Qt::Key_Return) << true << true << 1 << 0 << false;
        QTest::newRow("Enter confirms") << int(Qt::Key_Enter) << false << false << 1 << 0 << false;
        QTest::newRow("Escape runs the second action") << int(Qt::Key_Escape) << true << true << 0 << 1 << false;
        QTest::newRow("Escape with no second action only clears") << int(Qt::Key_Escape) << true << false << 0 << 0 << false;
        QTest::newRow("Escape leaves an uncancellable question") << int(Qt::Key_Escape) << false << true << 0 << 0 << true;
    }

    void keysAnswer()
    {
        QFETCH(int, key);
        QFETCH(bool, cancellable);
        QFETCH(bool, withSecondAction);
        Calls calls;
        center().setRequest(question(calls, cancellable, {}, withSecondAction));
        QVERIFY(restingCard());
        QTest::keyClick(window, Qt::Key(key));
        // The key is handled within keyClick(), so the counts and the request are read at once,
        // without waiting for the card to leave.
        QTEST(calls.action, "actions");
        QTEST(calls.second, "seconds");
        QTEST(center().hasRequest(), "stillShown");
    }

    void clicksAnswerOnlyThroughTheButtons()
    {
        Calls calls;
        center().setRequest(question(calls, true, {}, false));
        QQuickItem *card = restingCard();
        QVERIFY(card);
        click(part(card, "secondButton"));
        QVERIFY(!center().hasRequest());
        QCOMPARE(calls.action, 0);
        // Lets the dialog hide completely, so the next request brings it up from nothing and
        // doesn't overlap the outgoing card.
        QVERIFY(gone());

        center().setRequest(question(calls));
        card = restingCard();
        QVERIFY(card);
        // Hits the middle of the card, away from its buttons. The card must absorb the click: the
        // request stays, and clicksBelow is still 0 at the end.
        click(card);
        QVERIFY(center().hasRequest());
        click(part(card, "confirmButton"));
        QCOMPARE(calls.action, 1);
        QCOMPARE(window->property("clicksBelow").toInt(), 0);
    }

    // All four icons show the trash picture in place of the app icon, even "tag" and "globe"; the
    // badge comes with "trash.slash" alone.
    void pictureFollowsTheIconAndTheTrash_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("badge");
        QTest::newRow("delete immediately") << "trash.slash" << true;
        QTest::newRow("trash") << "trash" << false;
        QTest::newRow("tag") << "tag" << false;
        QTest::newRow("globe") << "globe" << false;
    }

    void pictureFollowsTheIconAndTheTrash()
    {
        QFETCH(QString, icon);
        QFETCH(bool, badge);
        Calls calls;
        center().setRequest(question(calls, true, {}, true, icon));
        QQuickItem *card = restingCard();
        QVERIFY(card);
        QVERIFY(!part(card, "confirmAppIcon")->isVisible());
        QQuickItem *trash = part(card, "confirmTrashIcon");
        QVERIFY(trash->isVisible());
        QCOMPARE(part(card, "warningBadge")->opacity(), badge ? 1.0 : 0.0);

        // The private Trash starts empty; the picture follows it while the dialog is open.
        QCOMPARE(trash->property("full").toBool(), false);
        // Set on the dialog directly, so no file has to be moved to the Trash. The binding updates
        // within the call, and the picture can be compared right away.
        scene->item("dialog")->setProperty("trashFull", true);
        QCOMPARE(trash->property("full").toBool(), true);
    }

    void anActionThatInformsLeavesTheNewDialogUp()
    {
        ConfirmRequest request;
        request.id = QUuid::createUuid();
        request.title = QStringLiteral("Empty Trash?");
        request.confirm = QStringLiteral("Empty Trash");
        request.icon = QStringLiteral("trash");
        // Puts up a new request from inside the old one's action. If the centre cleared its
        // request after running the action, it would wipe this new one and no card would come to
        // rest.
        request.action = [this] { center().inform(QStringLiteral("The operation can’t be completed"), QString()); };
        center().setRequest(request);
        QVERIFY(restingCard());
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem *card = restingCard();
        QVERIFY(card);
        QCOMPARE(part(card, "confirmTitle")->property("text").toString(), QString("The operation can’t be completed"));
        QVERIFY(part(card, "confirmAppIcon")->isVisible());
    }

    void aReplacedCardLeavesAndOnlyTheNewOneAnswers()
    {
        Calls first;
        Calls second;
        center().setRequest(question(first));
        QQuickItem *old = restingCard();
        QVERIFY(old);
        ConfirmRequest replacement = question(second);
        replacement.title = QStringLiteral("Delete the tag “Red”?");
        // Replaces the first question without answering it, so neither of its callbacks may run,
        // now or on the later Escape.
        center().setRequest(replacement);
        // Both are on screen for a moment: the old one leaving, taking no clicks.
        QCOMPARE(cards().size(), 2);
        QVERIFY(!old->isEnabled());
        QQuickItem *card = restingCard();
        QVERIFY(card);
        // Compares addresses without touching the old card, which may be gone by now. Both cards
        // existed together a moment ago, so the new one can't have reused the old address.
        QVERIFY(card != old);
        QCOMPARE(part(card, "confirmTitle")->property("text").toString(), QString("Delete the tag “Red”?"));
        QVERIFY(scene->item("dialog")->isVisible());

        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(second.second, 1);
        // Neither count can go below 0, so a sum of 0 proves that both are 0.
        QCOMPARE(first.action + first.second, 0);
    }

    void theDialogHoldsTheKeyboardAndHandsItBack()
    {
        QQuickItem *field = scene->item("field");
        // Checked first, since the focus returning at the end would prove nothing if the field
        // hadn't held it before.
        QVERIFY(field->hasActiveFocus());
        Calls calls;
        center().setRequest(question(calls));
        QVERIFY(restingCard());
        scene->type("ab");
        QCOMPARE(field->property("text").toString(), QString());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(field->hasActiveFocus());
        scene->type("cd");
        // Exactly "cd": had the dialog let the earlier keys through, "ab" would be here too.
        QCOMPARE(field->property("text").toString(), QString("cd"));
    }

    // A request with a text field shows it holding its first text and gives it the keyboard:
    // Return confirms with what it holds, Escape cancels, and the keyboard goes back.
    void aTextFieldTakesTheKeysAndItsTextIsTheAnswer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<int>("seconds");
        QTest::newRow("Return confirms with the text") << int(Qt::Key_Return) << "startxy" << 0;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << "" << 1;
    }

    void aTextFieldTakesTheKeysAndItsTextIsTheAnswer()
    {
        QFETCH(int, key);
        Calls calls;
        QString entered;
        ConfirmRequest request = question(calls, true, QStringLiteral("Cancel"));
        request.field = QStringLiteral("start");
        request.fieldAction = [&entered](const QString &text) { entered = text; };
        center().setRequest(request);
        QQuickItem *card = restingCard();
        QVERIFY(card);
        QQuickItem *input = part(card, "confirmFieldInput");
        QVERIFY(part(card, "confirmField")->isVisible());
        QTRY_VERIFY(input->hasActiveFocus());
        // Puts the cursor after "start" and drops any selection, so the typed "xy" is appended and
        // the answer is "startxy" however the field sets its cursor on focus.
        QTest::keyClick(window, Qt::Key_End);
        scene->type("xy");
        QTest::keyClick(window, Qt::Key(key));
        QTEST(entered, "entered");
        QTEST(calls.second, "seconds");
        // Stays 0 on Return too: a request with a field answers through fieldAction, and its plain
        // action isn't run.
        QCOMPARE(calls.action, 0);
        QVERIFY(!center().hasRequest());
        QTRY_VERIFY(scene->item("field")->hasActiveFocus());
    }
};

ORVO_TEST_MAIN(ConfirmDialogSceneTest)
#include "tst_confirmdialog_scene.moc"
