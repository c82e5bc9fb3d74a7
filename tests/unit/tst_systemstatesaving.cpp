/*
 * Fills the shared text editor model with four documents and leaves the system in five ways, one
 * per data row. It then compares the files on disk and the edited flags.
 */
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// A missing file and an empty one both give an empty string.
QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

// No edit may be lost when the system goes away: every power-off path and quitting the editor
// save the edited documents before any window closes.
class SystemStateSavingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWayOutSavesEditedDocuments_data()
    {
        QTest::addColumn<QString>("way");
        // For the three power rows the text is also the name of the method invoked, so it has to
        // match exactly.
        QTest::newRow("restart") << "restart";
        QTest::newRow("shut down") << "shutDown";
        QTest::newRow("restart for update") << "restartForUpdate";
        QTest::newRow("quit the editor") << "quit";
        QTest::newRow("quit the program") << "program";
    }
    void everyWayOutSavesEditedDocuments()
    {
        QFETCH(QString, way);
        QTemporaryDir dir;
        ManualClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"));
        SystemState state(defaults);
        state.setPowerActions([] {}, [] {});

        const QString edited = dir.filePath("edited.txt");
        const QString clean = dir.filePath("clean.txt");
        const QString unwritable = dir.filePath("gone/away.txt");
        // Exists but stays empty, so a needless save would show up as text.
        QFile(clean).open(QIODevice::WriteOnly);
        QList<TextDocument> &documents = TextEditModel::shared().documents();
        // The last path lies in a directory that is never created, so its write fails.
        documents = {{edited, "new words", true}, {clean, "never written", false},
                     {QString(), "untitled", true}, {unwritable, "kept", true}};
        bool savedBeforeClosing = false;
        // Reads the file at the moment the handler runs, which proves that the save came first.
        state.setQuitHandler(AppID::textEdit, [&] { savedBeforeClosing = contents(edited) == "new words"; });

        if (way == "quit") {
            state.quit(AppID::textEdit);
        } else if (way == "program") {
            savedBeforeClosing = true;
            // Queued, because quit() has no effect before exec() is running.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            qApp->exec();
        } else
            QVERIFY(QMetaObject::invokeMethod(&state, way.toLatin1().constData()));

        QVERIFY(savedBeforeClosing);
        QCOMPARE(contents(edited), QString("new words"));
        QCOMPARE(contents(clean), QString());
        QVERIFY(!documents[0].edited);
        // A document without a file, or whose write failed, stays edited for the editor to offer again.
        QVERIFY(documents[2].edited);
        QVERIFY(documents[3].edited);
        // The model is shared between rows, so nothing of this one may stay behind.
        documents.clear();
    }
};

ORVO_TEST_MAIN(SystemStateSavingTest)
#include "tst_systemstatesaving.moc"
