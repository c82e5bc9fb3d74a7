/*
 * Checks a folder as a drop target: what it accepts, when the files go, whether they are moved or
 * copied, and when a hovering drag opens the folder. Each test starts from a fresh sandbox with a
 * model showing Documents, makes a target for one folder and drives it with aim(), drop() or
 * spring(). Time passes only through the manual clock, while settle() waits for the model's own
 * work, so a test that expects files to arrive advances the clock first and settles afterwards.
 */
#include "TestMain.h"

#include "FilesTesting.h"
#include "Model/Files/FileOperations.h"
#include "ManualClock.h"

#include "Shared/FileDrop/FolderDrop.h"

#include <QFile>
#include <QSignalSpy>

using namespace FilesTesting;

class FolderDropTest : public QObject
{
    Q_OBJECT

    ManualClock m_clock;
    // Declared before the model built from it, so the model is destroyed first.
    FilesFixtures::Services m_services;
    std::unique_ptr<FilesModel> m_model;

    FilesModel &model() { return *m_model; }

    // A target for a folder of the private disk, timed on the test's clock.
    std::unique_ptr<FolderDrop> target(const QString &folder, bool springLoaded = true)
    {
        auto drop = std::make_unique<FolderDrop>();
        drop->use(m_clock, model());
        drop->setFolder(fileUrl(inSandbox(folder)));
        drop->setSpringLoaded(springLoaded);
        return drop;
    }

private Q_SLOTS:
    // Runs before each test function and each data row. Box has to be on disk before goTo() lists
    // Documents. The clock is not set back, which is harmless because the tests only advance it by
    // relative amounts.
    void init()
    {
        resetSandbox(m_services.confirm);
        write(inSandbox("Documents/a.txt"));
        write(inSandbox("Documents/b.txt"));
        write(inSandbox("Documents/c.txt"));
        QDir().mkpath(inSandbox("Documents/Box"));
        m_model = std::make_unique<FilesModel>(FilesModel::Lister{}, m_services);
        model().goTo(fileUrl(inSandbox("Documents")), false);
        QVERIFY(settle(model()));
    }

    // Ends the model before the next init() resets the sandbox under it; otherwise it would live
    // until the new one is assigned.
    void cleanup() { m_model.reset(); }

    // The files go 0.26 s after the drop; the icon flies from the drop point, the target bounces
    // from 0.17 s to 0.26 s, and the icon is gone at 0.39 s.
    void anAcceptedDropAbsorbsThenMovesTheFiles()
    {
        auto drop = target("Documents/Box");
        // A fixed answer keeps the real keyboard from turning the move into a copy.
        drop->setModifiers([] { return Qt::NoModifier; });
        const QList<QUrl> files{fileUrl(inSandbox("Documents/a.txt")), fileUrl(inSandbox("Documents/b.txt")),
                                fileUrl(inSandbox("Documents/c.txt"))};
        QVERIFY(drop->drop(files, QPointF(10, 20)));
        QVERIFY(drop->absorbing());
        QCOMPARE(drop->absorbUrl(), files.first());
        QCOMPARE(drop->absorbFrom(), QPointF(10, 20));

        // The steps add up to the edges of each phase: 169 ms is just before the bounce, 170
        // starts it, 259 is its last moment with nothing handed over yet, and 260 ends it and
        // sends the files.
        m_clock.advance(169);
        QVERIFY(!drop->bounce());
        m_clock.advance(1);
        QVERIFY(drop->bounce());
        m_clock.advance(89);
        QVERIFY(drop->bounce());
        QVERIFY(!model().operations().operationsPending());
        m_clock.advance(1);
        QVERIFY(!drop->bounce());
        QVERIFY(settle(model()));
        QCOMPARE(entries(inSandbox("Documents/Box")), (QStringList{"a.txt", "b.txt", "c.txt"}));
        // Settling moves no time on the manual clock, so it still stands at 260 ms and the icon is
        // in flight; 130 more makes 390.
        QVERIFY(drop->absorbing());
        m_clock.advance(130);
        QVERIFY(!drop->absorbing());
    }

    void refusedDropsChangeNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::newRow("a folder onto itself") << "Documents/Box" << QList<QUrl>{fileUrl(inSandbox("Documents/Box"))};
        QTest::newRow("web addresses only") << "Documents/Box" << QList<QUrl>{QUrl("https://example.org/a.txt")};
        QTest::newRow("nothing") << "Documents/Box" << QList<QUrl>{};
        // The file itself could be moved; here it is the target's place that refuses it.
        QTest::newRow("inside the Trash") << "Trash/Old" << QList<QUrl>{fileUrl(inSandbox("Documents/a.txt"))};
    }

    void refusedDropsChangeNothing()
    {
        QFETCH(QString, folder);
        QFETCH(QList<QUrl>, urls);
        QDir().mkpath(inSandbox("Trash/Old"));
        auto drop = target(folder);
        // Aiming first gives the refused drop something to undo: it has to clear the highlight and
        // leave no timer of this target on the clock.
        drop->aim(true);
        QVERIFY(!drop->drop(urls, QPointF()));
        QVERIFY(!drop->targeted());
        QVERIFY(!drop->absorbing());
        QCOMPARE(m_clock.pendingCount(drop.get()), 0);
        // Goes well past the 260 ms at which an accepted drop would send its files.
        m_clock.advance(1000);
        QVERIFY(settle(model()));
        const QStringList left = entries(inSandbox("Documents"));
        // Compared as sets, so the order in which the folder is listed does not matter.
        QCOMPARE(QSet<QString>(left.begin(), left.end()), (QSet<QString>{"a.txt", "b.txt", "Box", "c.txt"}));
    }

    // Alt held at the drop copies even when it is let go before the files go.
    void theKeysAtTheDropDecideBetweenMoveAndCopy()
    {
        auto drop = target("Documents/Box");
        Qt::KeyboardModifiers held = Qt::AltModifier;
        drop->setModifiers([&] { return held; });
        // The model reads the same keys as the target, so after the release both report none. If
        // the choice were made when the files go, at 260 ms, this would be a move and a.txt would
        // be missing from Documents.
        model().setModifiers([&] { return held; });
        QVERIFY(drop->drop({fileUrl(inSandbox("Documents/a.txt"))}, QPointF()));
        held = Qt::NoModifier;
        m_clock.advance(260);
        QVERIFY(settle(model()));
        QVERIFY(QFile::exists(inSandbox("Documents/a.txt")));
        QVERIFY(QFile::exists(inSandbox("Documents/Box/a.txt")));
    }

    // A target rebuilt away (its cell reloaded) still delivers what it accepted.
    void theFilesGoWhenTheTargetHasGone()
    {
        auto drop = target("Documents/Box");
        drop->setModifiers([] { return Qt::NoModifier; });
        QVERIFY(drop->drop({fileUrl(inSandbox("Documents/a.txt"))}, QPointF()));
        // The target goes before the 260 ms hand-over, so the pending delivery must not need it.
        drop.reset();
        m_clock.advance(400);
        QVERIFY(settle(model()));
        QVERIFY(QFile::exists(inSandbox("Documents/Box/a.txt")));
    }

    void aimingArmsTheSpringOnlyWhereItCanSpring_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("springLoaded");
        QTest::addColumn<bool>("hasUrls");
        QTest::addColumn<bool>("targeted");
        QTest::addColumn<bool>("armed");
        QTest::newRow("another folder") << "Documents/Box" << true << true << true << true;
        // init() left the model in Documents, so the target lights up but has no other folder to
        // open.
        QTest::newRow("the folder shown") << "Documents" << true << true << true << false;
        QTest::newRow("not spring-loaded") << "Documents/Box" << false << true << true << false;
        QTest::newRow("a drag without addresses") << "Documents/Box" << true << false << false << false;
    }

    void aimingArmsTheSpringOnlyWhereItCanSpring()
    {
        QFETCH(QString, folder);
        QFETCH(bool, springLoaded);
        QFETCH(bool, hasUrls);
        QFETCH(bool, targeted);
        QFETCH(bool, armed);
        auto drop = target(folder, springLoaded);
        drop->aim(true, hasUrls);
        QCOMPARE(drop->targeted(), targeted);
        QCOMPARE(drop->springArmed(), armed);
        // A drag that leaves takes back both the highlight and the armed spring.
        drop->aim(false);
        QVERIFY(!drop->targeted());
        QVERIFY(!drop->springArmed());
    }

    void springingShowsTheFolder()
    {
        auto drop = target("Documents/Box");
        // Without a drag over the target this must do nothing, so a late spring cannot change the
        // folder.
        drop->spring();
        QCOMPARE(model().current(), fileUrl(inSandbox("Documents")));
        drop->aim(true);
        drop->spring();
        QCOMPARE(model().current(), fileUrl(inSandbox("Documents/Box")));
        // Springing is a normal step in the history, so the user can return to Documents, and it
        // uses up the armed spring.
        QVERIFY(model().canGoBack());
        QVERIFY(!drop->springArmed());
    }
};

ORVO_TEST_MAIN(FolderDropTest)
#include "tst_folderdrop.moc"
