/*
 * Drives text fields and an inline rename field with simulated mouse and key events, and checks
 * when editing starts and ends and what the caller is told. Each test loads a QML scene into a
 * window of its own, finds the inner input item, sends events to the window and reads the results
 * back. The root Window's properties play the caller: the fields' handlers write to them and the
 * fields are bound to them, so state runs in both directions. Focus arrives through deferred
 * calls, so tests poll for it or run the event loop before checking.
 */
#include "Kit/TextInput/FocusRelease.h"

#include "QmlScene.h"
#include "TestMain.h"

#include <QQuickItem>

namespace {

// Two fields side by side and an empty area below them; the first field starts editing.
const char *kFields = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 300
    visible: true
    property alias first: first
    property alias second: second
    property string firstText: "hello"
    property var firstFocused: true
    property int escapes: 0
    property int submits: 0
    property int tabs: 0
    property int unhandledKeys: 0

    Item {
        anchors.fill: parent
        Keys.onPressed: event => { unhandledKeys++; event.accepted = false }

        OrvoTextField {
            id: first
            x: 20; y: 20; width: 150; height: 24
            prompt: "Search"
            text: firstText
            focused: firstFocused
            onEdited: value => firstText = value
            onFocusedEdited: value => firstFocused = value
            onSubmitted: submits++
            onTabPressed: tabs++
            onEscapePressed: escapes++
        }
        OrvoTextField {
            id: second
            x: 220; y: 20; width: 150; height: 24
            prompt: "Name"
        }
    }
}
)";

// Both outcomes set renaming to false, which makes the Loader drop the field from inside that
// field's own signal handler. Commits are collected in a list and cancels in a counter, so a
// second report from one rename would show.
const char *kRename = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 400; height: 200
    visible: true
    property string name: "photo.jpeg"
    property var commits: []
    property int cancels: 0
    property bool renaming: true

    Loader {
        x: 20; y: 20; width: 200; height: 22
        active: renaming
        sourceComponent: InlineRenameField {
            objectName: "rename"
            name: root.name
            onCommitted: text => { commits = commits.concat([text]); renaming = false }
            onCancelled: { cancels++; renaming = false }
        }
    }
}
)";

// A field that a click elsewhere asks to start editing, as the Dock opens Search. The press leaves
// deferred calls pending, as a busy scene does, so the field's own deferred focus joins them and
// runs before the window has looked at the click.
const char *kFocusedByClick = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 300
    visible: true
    property var wanted: false
    property alias field: field

    OrvoTextField {
        id: field
        x: 20; y: 20; width: 150; height: 24
        prompt: "Search"
        focused: wanted
        onFocusedEdited: value => wanted = value
    }
    MouseArea {
        x: 0; y: 100; width: 400; height: 200
        onPressed: Qt.callLater(() => {})
        onClicked: wanted = true
    }
}
)";

// Active focus is checked on this inner input and not on the OrvoTextField around it. findChild
// searches at any depth, and the result is null when either the field or its input is not found.
QQuickItem *fieldInput(const QmlScene &scene, const char *field)
{
    QQuickItem *item = scene.item(field);
    return item ? item->findChild<QQuickItem *>(QStringLiteral("orvoTextFieldInput")) : nullptr;
}

} // namespace

class TextInputSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so the one installation on the application
    // serves all the scenes opened later.
    void initTestCase() { FocusRelease::install(*QCoreApplication::instance()); }

    void clicksOutsideTheGrownFrameEndEditing_data()
    {
        QTest::addColumn<QPoint>("down");
        QTest::addColumn<QPoint>("up");
        QTest::addColumn<bool>("keepsEditing");
        // The first field spans (20, 20) to (170, 44); 4 points around it still count as inside.
        QTest::newRow("click far away") << QPoint(100, 200) << QPoint(100, 200) << false;
        // With 4 points of slack the right edge moves from 170 to 174, so x = 175 is outside and x
        // = 173 in the next row is inside. Both points have y = 30, well within the field's
        // height, so only x decides.
        QTest::newRow("click just outside the slack") << QPoint(175, 30) << QPoint(175, 30) << false;
        QTest::newRow("click within the slack") << QPoint(173, 30) << QPoint(173, 30) << true;
        // The two drags have one end inside and one outside, and both keep editing. With the click
        // rows they pin the rule that press and release must both fall outside to end it.
        QTest::newRow("drag out of the field") << QPoint(60, 30) << QPoint(100, 200) << true;
        QTest::newRow("drag into the field") << QPoint(100, 200) << QPoint(60, 30) << true;
    }

    void clicksOutsideTheGrownFrameEndEditing()
    {
        QFETCH(QPoint, down);
        QFETCH(QPoint, up);
        QFETCH(bool, keepsEditing);
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QQuickItem *input = fieldInput(scene, "first");
        // The field starts with focused true, but the focus comes later, so pressing before this
        // wait would test a field that is not yet editing.
        QTRY_VERIFY(input->hasActiveFocus());

        QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, down);
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, up);
        // Rows that expect no change give nothing to poll for. Two passes let work posted by the
        // release run, and then work which that posted in turn, before the state is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        // The input's real focus and the caller's flag must agree, and ending or keeping the
        // editing must leave the text alone.
        QCOMPARE(input->hasActiveFocus(), keepsEditing);
        QCOMPARE(scene.window->property("firstFocused").toBool(), keepsEditing);
        QCOMPARE(scene.window->property("firstText").toString(), QStringLiteral("hello"));
    }

    void clickOnAnotherFieldMovesEditingThere()
    {
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QTRY_VERIFY(fieldInput(scene, "first")->hasActiveFocus());
        // The point lies in the second field, which spans x from 220 to 370, and so outside the
        // first one. One click therefore has to end editing in one field and start it in the
        // other.
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(260, 30));
        QCoreApplication::processEvents();
        QVERIFY(fieldInput(scene, "second")->hasActiveFocus());
        QCOMPARE(scene.window->property("firstFocused").toBool(), false);
    }

    // The click at (100, 200) hits the MouseArea, which sets wanted on release, yet the same click
    // also counts as one outside the field. The field must not lose the focus that this very click
    // gave it.
    void aFieldTheClickFocusesKeepsEditing()
    {
        QmlScene scene(kFocusedByClick);
        QVERIFY(scene.active());
        QQuickItem *input = fieldInput(scene, "field");
        QVERIFY(input && !input->hasActiveFocus());
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(100, 200));
        QTRY_VERIFY(input->hasActiveFocus());
        // The wait above returns as soon as focus arrives. These passes give a late release of the
        // focus time to happen, so the second check catches a field that gains focus and then
        // loses it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(input->hasActiveFocus());
        QCOMPARE(scene.window->property("wanted").toBool(), true);
    }

    void releaseWithoutPressDoesNothing()
    {
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QQuickItem *input = fieldInput(scene, "first");
        QTRY_VERIFY(input->hasActiveFocus());
        // This is the same far point that ends editing in the click test, but no press came before
        // it, so the release alone must not count as a click.
        QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, QPoint(100, 200));
        QCoreApplication::processEvents();
        QVERIFY(input->hasActiveFocus());
    }

    void focusBindingStartsAndEndsEditing()
    {
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QQuickItem *input = fieldInput(scene, "first");
        QTRY_VERIFY(input->hasActiveFocus());
        // Only the caller's property is set here, and the focused binding carries it to the field.
        // The handler writes back to firstFocused and never to focused itself, which keeps the
        // binding alive for the second change to true.
        scene.window->setProperty("firstFocused", false);
        QTRY_VERIFY(!input->hasActiveFocus());
        scene.window->setProperty("firstFocused", true);
        QTRY_VERIFY(input->hasActiveFocus());
    }

    void typingAndOutsideTextReachTheCaller()
    {
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QQuickItem *input = fieldInput(scene, "first");
        QTRY_VERIFY(input->hasActiveFocus());
        // End moves the cursor behind "hello" and drops any selection, so the typed character is
        // appended wherever the cursor stood when editing began.
        QTest::keyClick(scene.window.get(), Qt::Key_End);
        scene.type("!");
        QCOMPARE(scene.window->property("firstText").toString(), QStringLiteral("hello!"));

        // The caller's property already holds "hello!", so setting it again must not reset the
        // input and move the cursor from 2. A value that differs must still replace the text, even
        // during editing.
        input->setProperty("cursorPosition", 2);
        scene.window->setProperty("firstText", QStringLiteral("hello!"));
        QCOMPARE(input->property("cursorPosition").toInt(), 2);
        scene.window->setProperty("firstText", QStringLiteral("replaced"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("replaced"));
    }

    // One scene serves the whole sequence, so order matters: each step starts from the text,
    // counters and focus that the step before left behind.
    void returnTabAndEscapeFollowTheCallersActions()
    {
        QmlScene scene(kFields);
        QVERIFY(scene.active());
        QQuickItem *first = fieldInput(scene, "first");
        QTRY_VERIFY(first->hasActiveFocus());
        QQuickWindow *window = scene.window.get();

        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(window->property("submits").toInt(), 1);

        // No actions set yet: Tab moves on and Escape clears.
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(window->property("firstText").toString(), QString());
        QCOMPARE(window->property("escapes").toInt(), 0);
        QTest::keyClick(window, Qt::Key_Escape);
        // With the text already cleared, Escape passes on to the parent item. A count of exactly 1
        // also shows that Return and the first Escape did not get that far.
        QCOMPARE(window->property("unhandledKeys").toInt(), 1);

        // The text is filled again so that an Escape which still cleared it would be noticed. With
        // handlesEscape set, the key goes to the caller instead.
        window->setProperty("firstText", QStringLiteral("kept"));
        window->property("first").value<QQuickItem *>()->setProperty("handlesEscape", true);
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(window->property("escapes").toInt(), 1);
        QCOMPARE(window->property("firstText").toString(), QStringLiteral("kept"));

        window->property("first").value<QQuickItem *>()->setProperty("handlesTab", true);
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(window->property("tabs").toInt(), 1);
        QVERIFY(first->hasActiveFocus());

        // Switching the flag back off restores the ordinary move to the next field, so handlesTab
        // is honoured at each key press and not just at creation.
        window->property("first").value<QQuickItem *>()->setProperty("handlesTab", false);
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(fieldInput(scene, "second")->hasActiveFocus());
    }

    void renameSelectsTheBaseNameAndCommitsOnce()
    {
        QmlScene scene(kRename);
        QVERIFY(scene.active());
        QQuickWindow *window = scene.window.get();
        QQuickItem *input = nullptr;
        // The lookup is part of the polled expression, so it repeats until the Loader's field
        // exists and has focus. The inner parentheses are needed because && binds tighter than the
        // assignment.
        QTRY_VERIFY((input = window->findChild<QQuickItem *>(QStringLiteral("inlineRenameInput")))
                    && input->hasActiveFocus());
        QCOMPARE(input->property("selectedText").toString(), QStringLiteral("photo"));

        // Only "photo" is selected, so typing replaces the base name and leaves the extension:
        // "photo.jpeg" becomes "beach.jpeg".
        scene.type("beach");
        QTest::keyClick(window, Qt::Key_Return);
        // The caller removed the field in its handler; its end of editing adds nothing.
        QTRY_VERIFY(!window->findChild<QQuickItem *>(QStringLiteral("inlineRenameInput")));
        // Comparing with a list of one entry proves the commit came once. The input pointer must
        // not be used from here on, as its item is gone.
        QCOMPARE(window->property("commits").toStringList(), QStringList{QStringLiteral("beach.jpeg")});
        QCOMPARE(window->property("cancels").toInt(), 0);
    }

    // A name wider than its field shows its start, selected, not the end of the selection.
    void renameShowsTheStartOfALongName()
    {
        // The replacements edit the QML source. "width: 200" matches only the Loader, since the
        // window has width 400 and height 200, so just the field shrinks to 60.
        const QByteArray narrow = QByteArray(kRename).replace("photo.jpeg", "Meeting Agenda.md").replace("width: 200", "width: 60");
        QmlScene scene(narrow.constData());
        QVERIFY(scene.active());
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = scene.window->findChild<QQuickItem *>(QStringLiteral("inlineRenameInput")))
                    && input->hasActiveFocus());
        QCOMPARE(input->property("selectedText").toString(), QStringLiteral("Meeting Agenda"));
        QRectF first;
        // The rectangle of position 0 is in the input's own coordinates. Had the text scrolled to
        // show the end of the selection, its x would be negative.
        QVERIFY(QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0)));
        QVERIFY2(first.x() >= 0, qPrintable(QString::number(first.x())));
    }

    void renameFieldGoneBeforeItTakesTheFocusStaysQuiet()
    {
        QmlScene scene(kRename);
        // Events must not be processed before the reset below, or the focus step would run while
        // the field still exists. That is why this test does not wait for focus as the others do.
        QVERIFY(scene.window);
        // The field goes in the same turn it came in; its deferred focus step runs after.
        scene.window.reset();
        QCoreApplication::processEvents();
    }

    void renameEndsByEscapeOrByLeavingTheField_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape cancels") << true;
        QTest::newRow("click elsewhere commits") << false;
    }

    void renameEndsByEscapeOrByLeavingTheField()
    {
        QFETCH(bool, escape);
        QmlScene scene(kRename);
        QVERIFY(scene.active());
        QQuickWindow *window = scene.window.get();
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = window->findChild<QQuickItem *>(QStringLiteral("inlineRenameInput")))
                    && input->hasActiveFocus());
        scene.type("x");
        // The typed "x" has replaced "photo" in both rows, so Escape has a real edit to discard.
        // The click at (300, 150) is clear of the Loader, which ends at (220, 42), and must commit
        // "x.jpeg".
        if (escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 150));
        QTRY_VERIFY(!window->findChild<QQuickItem *>(QStringLiteral("inlineRenameInput")));
        QCOMPARE(window->property("cancels").toInt(), escape ? 1 : 0);
        QCOMPARE(window->property("commits").toStringList(),
                 escape ? QStringList() : QStringList{QStringLiteral("x.jpeg")});
    }
};

ORVO_TEST_MAIN(TextInputSceneTest)
#include "tst_textinput_fields.moc"
