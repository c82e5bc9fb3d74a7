// Every key of the Files window, pressed in the system as the program starts it: the window's own
// keys and the Edit and View commands that reach Files while it is in front, each bound once, so
// that none is ambiguous and each does its work.
#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/Responder/FocusResponder.h"

#include "ClipboardFiles.h"
#include "RunningSystem.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>

namespace {

// Upper bound for each wait. The QTRY macros return as soon as their condition holds, so only a
// failing row spends the full 30 seconds.
constexpr int kWaitMs = 30000;

QString keysFolder()
{
    return AppPaths::documents().toLocalFile() + QStringLiteral("/Keys");
}

// Builds the local file URL the model works with, while keysFolder() stays a plain path for QDir
// and QFile.
QUrl inKeys(const QString &name)
{
    return QUrl::fromLocalFile(keysFolder() + u'/' + name);
}

bool isThere(const QUrl &url)
{
    // exists() follows a link and is false when its target is gone; isSymLink() makes such a
    // dangling link count as there too.
    return QFileInfo(url.toLocalFile()).exists() || QFileInfo(url.toLocalFile()).isSymLink();
}

QStringList namesIn(const QString &folder)
{
    // QDir::System keeps links whose target is missing in the list, so a broken alias still shows
    // up as a name.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    // Compares case-sensitively, so capitals come first: Box, alpha.txt, link. A list compared
    // with this one must be written in that order.
    names.sort();
    return names;
}

// A failed QVERIFY in here records the failure but returns only from this helper, not from the
// function that called it.
void writeKeysFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x\n");
}

} // namespace

// One running system serves all rows, so whatever a row changes outlives it unless init() or
// cleanup() puts it back.
class FilesKeysSceneTest : public QObject, private RunningSystem
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the whole class. init() opens a window and waits for its focus, so the
        // desktop phase has to be reached first.
        QVERIFY(start());
        QTRY_COMPARE_WITH_TIMEOUT(system().phase(), SystemState::Phase::desktop, kWaitMs);
    }

    // Documents/Keys holds a file, a folder and an alias of it, shown in Files in front, as icons,
    // nothing selected and no panel open.
    void init()
    {
        // Clears what the last row made, such as a copy or an alias. It has to come before the
        // link is made, since QFile::link() fails when the name is already taken.
        QDir(keysFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(keysFolder() + QStringLiteral("/Box")));
        writeKeysFile(keysFolder() + QStringLiteral("/alpha.txt"));
        QVERIFY(QFile::link(keysFolder() + QStringLiteral("/Box"), keysFolder() + QStringLiteral("/link")));
        // Lies outside Keys, so pasting it brings in a new name. It is written anew for each row
        // because "move here" takes it away.
        writeKeysFile(AppPaths::music().toLocalFile() + QStringLiteral("/tune.txt"));
        services.root().confirm().setRequest(std::nullopt);
        files().view().setInfo(std::nullopt);
        files().view().setPreview(std::nullopt);
        files().view().setRenaming(QUrl());
        files().view().setViewMode(FilesViewState::ViewMode::icons);
        files().goTo(QUrl::fromLocalFile(keysFolder()));
        files().load();
        system().windows().open(AppID::files);
        QTRY_COMPARE_WITH_TIMEOUT(system().windows().focusedApp(), std::optional<AppID>(AppID::files), kWaitMs);
        // The three items are Box, alpha.txt and link. Waiting for the listing as well as the
        // count keeps a row from pressing its key while the folder is still being read.
        QTRY_VERIFY_WITH_TIMEOUT(!files().loading() && files().items().size() == 3, kWaitMs);
        files().setSelection({});
        // A new folder's name field of the row before has let the keys go.
        QTRY_VERIFY_WITH_TIMEOUT(!FocusResponder::isTextItem(FocusResponder::focusItem()), kWaitMs);
    }

    void everyKeyDoesItsWork_data()
    {
        // The key travels as an int and is cast back to Qt::Key for the press. The job picks both
        // the preparation before the press and the check after it.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("job");
        const Qt::KeyboardModifiers ctrl(Qt::ControlModifier);
        QTest::newRow("new folder") << int(Qt::Key_N) << (ctrl | Qt::ShiftModifier) << "new folder";
        QTest::newRow("move to Trash") << int(Qt::Key_Backspace) << ctrl << "trash";
        QTest::newRow("enclosing folder") << int(Qt::Key_Up) << ctrl << "up";
        QTest::newRow("back") << int(Qt::Key_BracketLeft) << ctrl << "back";
        QTest::newRow("forward") << int(Qt::Key_BracketRight) << ctrl << "forward";
        QTest::newRow("open") << int(Qt::Key_Down) << ctrl << "open";
        QTest::newRow("show original") << int(Qt::Key_R) << ctrl << "original";
        QTest::newRow("get info") << int(Qt::Key_I) << ctrl << "info";
        QTest::newRow("quick look") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << "quick look";
        QTest::newRow("copy") << int(Qt::Key_C) << ctrl << "copy";
        QTest::newRow("paste") << int(Qt::Key_V) << ctrl << "paste";
        QTest::newRow("move item here") << int(Qt::Key_V) << (ctrl | Qt::AltModifier) << "move here";
        QTest::newRow("select all") << int(Qt::Key_A) << ctrl << "select all";
        QTest::newRow("duplicate") << int(Qt::Key_D) << ctrl << "duplicate";
        QTest::newRow("make alias") << int(Qt::Key_A) << (ctrl | Qt::MetaModifier) << "alias";
        QTest::newRow("as list") << int(Qt::Key_2) << ctrl << "list";
        QTest::newRow("as icons") << int(Qt::Key_1) << ctrl << "icons";
    }

    // Each row prepares what its key needs, presses it once and waits for the effect, since the
    // work may end after the key event returns.
    void everyKeyDoesItsWork()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, job);
        const QUrl alpha = inKeys(QStringLiteral("alpha.txt"));
        const QUrl tune = QUrl::fromLocalFile(AppPaths::music().toLocalFile() + QStringLiteral("/tune.txt"));
        // Back needs a step behind it, so the row goes from Keys into Box. Forward needs one
        // ahead, so it also steps back to Keys first; the key should then lead to Box again.
        if (job == "back" || job == "forward") {
            files().goTo(inKeys(QStringLiteral("Box")), true);
            if (job == "forward")
                files().back();
        }
        if (job == "open")
            files().setSelection({inKeys(QStringLiteral("Box"))});
        if (job == "original")
            files().setSelection({inKeys(QStringLiteral("link"))});
        if (job == "trash" || job == "info" || job == "quick look" || job == "copy" || job == "duplicate"
            || job == "alias")
            files().setSelection({alpha});
        // init() doesn't touch the clipboard, so both rows fill it themselves rather than rely on
        // what the copy row left.
        if (job == "paste" || job == "move here")
            ClipboardFiles::write({tune});
        // init() sets icons, so without this switch to the list the row would pass even if the key
        // did nothing.
        if (job == "icons")
            files().view().setViewMode(FilesViewState::ViewMode::list);

        QTest::keyClick(window, Qt::Key(key), modifiers);

        const QStringList before{QStringLiteral("Box"), QStringLiteral("alpha.txt"), QStringLiteral("link")};
        if (job == "new folder") {
            // Counts instead of naming the new folder: the three prepared items plus one make 4.
            QTRY_COMPARE_WITH_TIMEOUT(namesIn(keysFolder()).size(), 4, kWaitMs);
        } else if (job == "trash") {
            // Accepts either course: a question comes up first, or the file goes at once. A
            // question is answered yes, and the wait after it covers both.
            QTRY_VERIFY_WITH_TIMEOUT(services.root().confirm().hasRequest() || !isThere(alpha), kWaitMs);
            if (services.root().confirm().hasRequest())
                services.root().confirm().answer(true);
            QTRY_VERIFY_WITH_TIMEOUT(!isThere(alpha), kWaitMs);
        } else if (job == "up") {
            QTRY_COMPARE_WITH_TIMEOUT(files().current(), AppPaths::documents(), kWaitMs);
        } else if (job == "back") {
            QTRY_COMPARE_WITH_TIMEOUT(files().current(), QUrl::fromLocalFile(keysFolder()), kWaitMs);
        } else if (job == "forward" || job == "open") {
            QTRY_COMPARE_WITH_TIMEOUT(files().current(), inKeys(QStringLiteral("Box")), kWaitMs);
        } else if (job == "original") {
            // The link was selected, so the selection has to move to the folder it points at, with
            // Keys still the current folder's listing to check afterwards.
            QTRY_COMPARE_WITH_TIMEOUT(files().selection(), QSet<QUrl>{inKeys(QStringLiteral("Box"))}, kWaitMs);
        } else if (job == "info") {
            // The info is tested before it is read, because it is empty until the key has worked
            // and an empty optional must not be dereferenced.
            QTRY_VERIFY_WITH_TIMEOUT(files().view().info() && files().view().info()->url == alpha, kWaitMs);
        } else if (job == "quick look") {
            QTRY_VERIFY_WITH_TIMEOUT(files().view().preview() && files().view().preview()->url == alpha, kWaitMs);
        } else if (job == "copy") {
            QTRY_COMPARE_WITH_TIMEOUT(ClipboardFiles::read(), QList<QUrl>{alpha}, kWaitMs);
        } else if (job == "paste") {
            QTRY_VERIFY_WITH_TIMEOUT(isThere(inKeys(QStringLiteral("tune.txt"))), kWaitMs);
            // The source must survive, which is what tells paste from "move here".
            QVERIFY(isThere(tune));
        } else if (job == "move here") {
            // Both halves share one wait, as the file may appear in Keys before it is gone from
            // Music.
            QTRY_VERIFY_WITH_TIMEOUT(isThere(inKeys(QStringLiteral("tune.txt"))) && !isThere(tune), kWaitMs);
        } else if (job == "select all") {
            QTRY_COMPARE_WITH_TIMEOUT(files().selection().size(), 3, kWaitMs);
        } else if (job == "duplicate") {
            QTRY_VERIFY_WITH_TIMEOUT(isThere(inKeys(QStringLiteral("alpha copy.txt"))), kWaitMs);
        } else if (job == "alias") {
            // The alias name follows the whole file name, extension included, unlike the
            // duplicate's "alpha copy.txt". Being a link is checked too, so a plain copy under
            // that name would fail.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(keysFolder() + QStringLiteral("/alpha.txt alias")).isSymLink(), kWaitMs);
        } else if (job == "list") {
            QTRY_COMPARE_WITH_TIMEOUT(files().view().viewMode(), FilesViewState::ViewMode::list, kWaitMs);
        } else if (job == "icons") {
            QTRY_COMPARE_WITH_TIMEOUT(files().view().viewMode(), FilesViewState::ViewMode::icons, kWaitMs);
        }
        // The keys that change nothing on the disk left it alone.
        if (job == "up" || job == "back" || job == "forward" || job == "open" || job == "original" || job == "info"
            || job == "quick look" || job == "copy" || job == "select all" || job == "list" || job == "icons")
            QCOMPARE(namesIn(keysFolder()), before);
    }

    void cleanup()
    {
        // Runs after a failed row as well, so an open question or panel doesn't stay up into the
        // next one.
        services.root().confirm().setRequest(std::nullopt);
        files().view().setInfo(std::nullopt);
        files().view().setPreview(std::nullopt);
    }

private:
    FilesModel &files() { return services.root().files(); }
};

ORVO_TEST_MAIN(FilesKeysSceneTest)
#include "tst_fileskeys_scene.moc"
