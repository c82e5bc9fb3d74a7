/*
 * Checks the rules of a holder that shows one panel at a time, then a few plain text functions.
 * The panel tests present panels by id and watch the change signal and the drag offset: showing
 * the same id again leaves both alone, while a new or reopened panel starts at offset zero. The
 * data-driven tests pass rows of text to the functions for app titles, build numbers and beta
 * labels.
 */
#include "Model/Windows/PanelCenter.h"
#include "Model/Settings/RunningBuild.h"
#include "Views/Panels/AboutApps.h"

#include "TestMain.h"

#include <QSignalSpy>

class PanelCenterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The About item chosen twice leaves the box where the user dragged it; another app's box
    // replaces it at the centre.
    void theShownPanelIsNeverPresentedAgain()
    {
        PanelCenter center;
        QSignalSpy panels(&center, &PanelCenter::panelChanged);
        center.presentAbout(AppID::files);
        // The id is about- followed by the app's id, which is what tells one app's box from
        // another's.
        QCOMPARE(center.panelId(), QStringLiteral("about-files"));
        QCOMPARE(center.width(), 280.0);
        QCOMPARE(center.properties().value(QStringLiteral("app")).toString(), QStringLiteral("files"));
        center.setOffset(QSizeF(40, -20));

        center.presentAbout(AppID::files);
        // The one signal is from the first call; the repeated id returns without another, and the
        // offset stays.
        QCOMPARE(panels.count(), 1);
        QCOMPARE(center.offset(), QSizeF(40, -20));

        center.presentAbout(QStringLiteral("music"));
        QCOMPARE(panels.count(), 2);
        QCOMPARE(center.panelId(), QStringLiteral("about-music"));
        QCOMPARE(center.offset(), QSizeF(0, 0));
    }

    void closingKeepsTheOffsetUntilTheNextPanel()
    {
        PanelCenter center;
        center.present(QStringLiteral("sign-in"), 340, QStringLiteral("SignIn"));
        center.setOffset(QSizeF(10, 10));
        center.close();
        QVERIFY(!center.hasPanel());
        // close() takes the panel away but leaves the offset alone; the next present() is what
        // sets it back to zero.
        QCOMPARE(center.offset(), QSizeF(10, 10));
        // The same id once closed is a new panel.
        center.present(QStringLiteral("sign-in"), 340, QStringLiteral("SignIn"));
        QVERIFY(center.hasPanel());
        QCOMPARE(center.offset(), QSizeF(0, 0));

        QSignalSpy offsets(&center, &PanelCenter::offsetChanged);
        center.setOffset(QSizeF(0, 0));
        // Setting the value it already has sends no signal.
        QCOMPARE(offsets.count(), 0);
        center.presentAbout(QStringLiteral("calculator"));
        // AboutApps has no title for calculator, as the unknown row below shows, so the request is
        // dropped and the open sign-in panel stays.
        QCOMPARE(center.panelId(), QStringLiteral("sign-in"));
    }

    void aboutBoxesNameTheirApps_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("title");
        QTest::newRow("store") << "appStore" << "Bazaro";
        QTest::newRow("files") << "files" << "app.files";
        QTest::newRow("unknown") << "calculator" << "";
    }

    void aboutBoxesNameTheirApps()
    {
        QFETCH(QString, app);
        QFETCH(QString, title);
        QCOMPARE(AboutApps::title(app), title);
        // Title and blurb come as a pair: an app has both or neither.
        QCOMPARE(AboutApps::blurb(app).isEmpty(), title.isEmpty());
    }

    void aMissingBuildNumberReadsZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("missing") << "" << 0;
        QTest::newRow("decimal") << "1234" << 1234;
        // The whole text has to be a number; the leading 12 is not taken by itself.
        QTest::newRow("not a number") << "12a" << 0;
    }

    void aMissingBuildNumberReadsZero()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(RunningBuild::buildNumber(text), number);
    }

    void aBetaWithoutALabelOfItsOwnIsLabelledBeta_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("beta");
        QTest::addColumn<QString>("label");
        QTest::newRow("release") << "" << false << "";
        QTest::newRow("beta") << "" << true << "Beta";
        // A name of spaces counts as no name, so the default label steps in.
        QTest::newRow("beta named blank") << "  " << true << "Beta";
        QTest::newRow("beta with its own label") << " Developer Beta " << true << "Developer Beta";
        // A name is used even when the build is no beta; the flag matters just where the name is
        // blank.
        QTest::newRow("release with a label") << "Preview" << false << "Preview";
    }

    void aBetaWithoutALabelOfItsOwnIsLabelledBeta()
    {
        QFETCH(QString, named);
        QFETCH(bool, beta);
        QFETCH(QString, label);
        QCOMPARE(RunningBuild::labelFor(named, beta), label);
    }
};

ORVO_TEST_MAIN(PanelCenterTest)
#include "tst_panelcenter.moc"
