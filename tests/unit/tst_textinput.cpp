/*
 * Checks how a text field answers a key, which part of a name a rename selects at first, and that
 * a rename session ends with a single signal. The first two are functions of their arguments
 * alone, so a table drives each, a row holding the inputs and the expected result. The session
 * keeps state, so its test makes calls in sequence and counts the signals.
 */
#include "Kit/TextInput/RenameSession.h"
#include "Kit/TextInput/TextFieldKeys.h"

#include "TestMain.h"

#include <QSignalSpy>

class TextInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test checks the type of a streamed value against its column, so values must follow the
    // column order and types exactly; hence the int() around the key codes.
    void keysFollowTheCallersActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("hasTab");
        QTest::addColumn<bool>("hasEscape");
        QTest::addColumn<bool>("clears");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextFieldKeys::Action>("expected");
        const QString some = QStringLiteral("abc");
        QTest::newRow("return submits without any action") << int(Qt::Key_Return) << false << false << false << QString() << TextFieldKeys::Submit;
        QTest::newRow("enter submits") << int(Qt::Key_Enter) << false << false << true << some << TextFieldKeys::Submit;
        QTest::newRow("tab with action") << int(Qt::Key_Tab) << true << false << true << some << TextFieldKeys::RunTab;
        QTest::newRow("tab without action passes") << int(Qt::Key_Tab) << false << true << true << some << TextFieldKeys::Pass;
        // Escape is decided in order: the caller's own action first, then clearing, which needs
        // both the flag and a text that is not empty, and otherwise the key passes. With all three
        // set, this row shows the order.
        QTest::newRow("escape action wins over clearing") << int(Qt::Key_Escape) << false << true << true << some << TextFieldKeys::RunEscape;
        QTest::newRow("escape clears a text") << int(Qt::Key_Escape) << false << false << true << some << TextFieldKeys::Clear;
        QTest::newRow("escape on empty text passes") << int(Qt::Key_Escape) << false << false << true << QString() << TextFieldKeys::Pass;
        QTest::newRow("escape without clearing passes") << int(Qt::Key_Escape) << false << false << false << some << TextFieldKeys::Pass;
        QTest::newRow("other keys pass") << int(Qt::Key_A) << true << true << true << some << TextFieldKeys::Pass;
    }

    void keysFollowTheCallersActions()
    {
        QFETCH(int, key);
        QFETCH(bool, hasTab);
        QFETCH(bool, hasEscape);
        QFETCH(bool, clears);
        QFETCH(QString, text);
        QFETCH(TextFieldKeys::Action, expected);
        QCOMPARE(TextFieldKeys::action(key, hasTab, hasEscape, clears, text), expected);
    }

    void renameSelectsTheBaseName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        // The base name ends before the last dot, unless that dot is the first or last character;
        // then, as without a dot, the whole name counts. So archive.tar.gz gives 11, the length of
        // archive.tar, while .profile gives all 8.
        QTest::newRow("extension") << QStringLiteral("notes.txt") << 5;
        QTest::newRow("only the last extension") << QStringLiteral("archive.tar.gz") << 11;
        QTest::newRow("hidden name") << QStringLiteral(".profile") << 8;
        QTest::newRow("no dot") << QStringLiteral("README") << 6;
        QTest::newRow("trailing dot") << QStringLiteral("notes.") << 6;
        QTest::newRow("empty") << QString() << 0;
        // Selections count UTF-16 units: the emoji takes two.
        QTest::newRow("outside the basic plane") << QStringLiteral("\U0001F600 party.png") << 8;
    }

    void renameSelectsTheBaseName()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        QCOMPARE(RenameSession::baseNameLength(name), length);
    }

    void renameReportsExactlyOnce()
    {
        {
            RenameSession session;
            // A spy records what is emitted after its construction, so both must exist before the
            // first call.
            QSignalSpy commits(&session, &RenameSession::committed);
            QSignalSpy cancels(&session, &RenameSession::cancelled);
            // An empty name is still a commit and ends the session, so the two calls after it must
            // emit nothing.
            session.commit(QString());
            session.commit(QStringLiteral("later"));
            session.cancel();
            QCOMPARE(commits.count(), 1);
            // An entry of the spy is the argument list of one emission. The count check above
            // leaves the test first if there is no entry to read.
            QCOMPARE(commits.first().first().toString(), QString());
            QCOMPARE(cancels.count(), 0);
        }
        {
            RenameSession session;
            QSignalSpy commits(&session, &RenameSession::committed);
            QSignalSpy cancels(&session, &RenameSession::cancelled);
            session.cancel();
            session.commit(QStringLiteral("after escape"));
            QCOMPARE(cancels.count(), 1);
            QCOMPARE(commits.count(), 0);
            QVERIFY(session.finished());
        }
    }
};

// The class has Q_OBJECT in a .cpp, so its moc output is included below; without it the
// meta-object code would be missing.
ORVO_TEST_MAIN(TextInputTest)
#include "tst_textinput.moc"
