// Files and another X client that owns the clipboard, offers a file list and never sends it: the
// folder's menu and a paste go on without waiting for it.
#include "Apps/Files/FilesFolderMenu.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Platform/Clipboard/XClipboard.h"

#include "ClipboardOwner.h"
#include "FilesModelServices.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>

class FilesClipboardOwnerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Right-clicks and Ctrl+V: the menu tells Paste from the offer's formats, and the paste
    // waits for the files on a worker, however long the owner keeps them.
    void anOwnerThatNeverSendsHoldsNothingUp()
    {
        FilesModelServices services;
        FilesModel model(FilesModel::Lister{}, services);
        model.goTo(AppPaths::documents());
        QProcess owner;
        const auto gone = qScopeGuard([&owner] {
            owner.kill();
            owner.waitForFinished(10000);
        });
        QVERIFY(ClipboardOwner::start(owner, {"text/uri-list"}));
        QTRY_VERIFY_WITH_TIMEOUT(model.canPaste(), 30000);

        QElapsedTimer asked;
        asked.start();
        for (int click = 0; click < 3; ++click) {
            const QList<MenuItem> menu = filesFolderMenu(model);
            const auto paste = std::find_if(menu.cbegin(), menu.cend(),
                                            [](const MenuItem &item) { return item.title == QStringLiteral("Paste Item"); });
            QVERIFY(paste != menu.cend());
            QVERIFY(paste->enabled);
        }
        model.paste(false);
        model.paste(true);
        const qint64 held = asked.elapsed();
        QVERIFY2(held < XClipboard::idleTimeout.count() / 2, qPrintable(QString::number(held)));
        QVERIFY(!model.operations().operationsPending());
    }
};

int main(int argc, char **argv)
{
    int exitCode = 0;
    if (ClipboardOwner::runIfAsked(argc, argv, exitCode))
        return exitCode;
    return OrvoTest::run<FilesClipboardOwnerTest>(argc, argv);
}

#include "tst_filesclipboardowner.moc"
