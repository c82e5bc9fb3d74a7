#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include "DesktopScene.h"
#include "FilesScene.h"
#include "ManualClock.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace SceneQuery;

namespace {

const WindowKey filesWindow = WindowKey::app(AppID::files);

QString inProjects(const QString &name)
{
    return AppPaths::sandboxRoot().toLocalFile() + QStringLiteral("/Projects/") + name;
}

// Where the dragged file ends up, by the target it was dropped on.
QString landed(const QString &target)
{
    if (target == u"trash")
        return AppPaths::trashFolder().toLocalFile() + QStringLiteral("/inner.txt");
    if (target == u"desktop")
        return AppPaths::desktop().toLocalFile() + QStringLiteral("/inner.txt");
    if (target == u"path bar")
        return AppPaths::sandboxRoot().toLocalFile() + QStringLiteral("/inner.txt");
    return inProjects(QStringLiteral("Sub/inner.txt"));
}

// The whole desktop in a 1280 × 800 window with the Files window open on the private disk's folder
// Projects, which holds inner.txt and the folder Sub with two files; the Desktop folder is empty.
struct Desktop
{
    Desktop()
    {
        QDir(AppPaths::desktop().toLocalFile()).removeRecursively();
        QDir().mkpath(AppPaths::desktop().toLocalFile());
        QDir(inProjects({})).removeRecursively();
        QDir().mkpath(inProjects(QStringLiteral("Sub")));
        // Sub's own files take the places of the cells once it is open.
        for (const char *name : {"inner.txt", "Sub/one.txt", "Sub/two.txt"}) {
            QFile file(inProjects(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
        }
        QFile::remove(landed(QStringLiteral("trash")));
        QFile::remove(landed(QStringLiteral("path bar")));

        view = showDesktop(services.engine(), window);
        FilesModel &files = services.root().files();
        files.view().setViewMode(FilesViewState::ViewMode::icons);
        files.goTo(QUrl::fromLocalFile(inProjects({})), false);
        WindowTable &windows = services.root().system().windows();
        windows.open(AppID::files);
        clock.advance(0);
        windows.moveWindow(filesWindow, QRectF(80, 40, 760, 480));
    }

    bool ready()
    {
        FilesModel &files = services.root().files();
        return view && QTest::qWaitForWindowExposed(&window, OrvoTest::kWaitMs)
            && QTest::qWaitFor([&] { return !files.loading() && cell(QStringLiteral("inner.txt")) && cell(QStringLiteral("Sub")); },
                               OrvoTest::kWaitMs)
            && settled(cell(QStringLiteral("Sub")));
    }

    QQuickItem *cell(const QString &name) const
    {
        return FilesScene::itemNamed(window.contentItem(), FilesViewState::ViewMode::icons, name);
    }

    // The file's icon under the pointer while it is dragged.
    QQuickItem *dragImage() const { return named(window.contentItem(), QStringLiteral("fileDragImage")).constFirst(); }

    QPointF target(const QString &name) const
    {
        if (name == u"trash")
            return FilesScene::centreOf(named(view.get(), QStringLiteral("dockTrash")).constFirst());
        if (name == u"desktop")
            return {1050, 400};
        if (name == u"path bar")
            return FilesScene::centreOf(FilesScene::pathComponent(window.contentItem(), QStringLiteral("OrvoOS HD")));
        return FilesScene::centreOf(cell(QStringLiteral("Sub")));
    }

    ManualClock clock;
    TestServices services{&clock};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

} // namespace

// A file dragged out of the Files window's content area lands wherever a file can be dropped.
class FileDragsSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFileFromTheContentAreaDropsOnEveryTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the Dock's Trash") << "trash";
        QTest::newRow("the desktop") << "desktop";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("the path bar") << "path bar";
    }

    void aFileFromTheContentAreaDropsOnEveryTarget()
    {
        QFETCH(QString, target);
        Desktop d;
        QVERIFY(d.ready());
        const QPointF from = FilesScene::centreOf(d.cell(QStringLiteral("inner.txt")));
        const QPointF to = d.target(target);
        QTest::mousePress(&d.window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(&d.window, (from + (to - from) * i / 8).toPoint());
        QTRY_VERIFY(d.dragImage()->isVisible());
        QTest::mouseRelease(&d.window, Qt::LeftButton, {}, to.toPoint());
        // Folders take the file after their absorb.
        d.clock.advance(400);
        QTRY_VERIFY2(QFile::exists(landed(target)), qPrintable(landed(target)));
        QVERIFY(!QFile::exists(inProjects(QStringLiteral("inner.txt"))));
        QVERIFY(!d.dragImage()->isVisible());
    }

    // A file held over a folder until the folder opens, then let go without a move, drops into it.
    void aFileLetGoWhereAFolderSprangOpenDropsIntoIt()
    {
        Desktop d;
        QVERIFY(d.ready());
        FilesModel &files = d.services.root().files();
        const QPointF from = FilesScene::centreOf(d.cell(QStringLiteral("inner.txt")));
        const QPointF to = d.target(QStringLiteral("folder"));
        QTest::mousePress(&d.window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(&d.window, (from + (to - from) * i / 8).toPoint());
        d.clock.advance(1300);
        QCOMPARE(files.current(), QUrl::fromLocalFile(inProjects(QStringLiteral("Sub"))));
        QTRY_VERIFY(!files.loading());
        polish(d.view.get());
        QTest::mouseRelease(&d.window, Qt::LeftButton, {}, to.toPoint());
        d.clock.advance(400);
        QTRY_VERIFY(QFile::exists(landed(QStringLiteral("folder"))));
        QVERIFY(!QFile::exists(inProjects(QStringLiteral("inner.txt"))));
    }
};

ORVO_TEST_MAIN(FileDragsSceneTest)
#include "tst_filedrags_scene.moc"
