#include "App/SystemServices.h"
#include "Core/Localization/Localization.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include "DesktopScene.h"
#include "SceneInput.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

QString desktopPath(const QString &name)
{
    return AppPaths::desktop().toLocalFile() + QLatin1Char('/') + name;
}

QUrl onDesktop(const QString &name)
{
    return QUrl::fromLocalFile(desktopPath(name));
}

// The real desktop in a shown 1280 x 800 window, over a root of its own whose Desktop folder holds
// two text files and a folder; the interface reads the string table given, if any.
struct Desktop
{
    explicit Desktop(const QByteArray &table = {})
    {
        if (!table.isEmpty()) {
            QFile file(language.filePath(QStringLiteral("Localizable.strings")));
            if (file.open(QIODevice::WriteOnly))
                file.write(table);
            file.close();
            services.root().localization().setBundle(language.path());
        }
        const QString folder = AppPaths::desktop().toLocalFile();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/Projects"));
        for (const char *name : {"a.txt", "b.txt"}) {
            QFile file(desktopPath(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write("text");
        }
        view = showDesktop(services.engine(), window);
    }

    bool ready()
    {
        return view && QTest::qWaitForWindowExposed(&window, OrvoTest::kWaitMs)
            && QTest::qWaitFor([this] { return !folder().isListing() && folder().items().size() == 3; },
                               OrvoTest::kWaitMs);
    }

    DesktopFolder &folder() { return services.root().desktop(); }
    FilesModel &files() { return services.root().files(); }
    QPoint center(const QString &name) { return folder().lastLayout().value(onDesktop(name)).toPoint(); }

    QTemporaryDir language;
    TestServices services;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

// Loaders do not parent their items as objects, so the search walks the visual tree.
QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

// The row of the open context menu with that title; -1 when there is none.
int rowTitled(MenuListModel *menu, const QString &title)
{
    for (int row = 0; row < menu->rowCount(); ++row) {
        if (menu->data(menu->index(row), MenuListModel::TitleRole).toString() == title)
            return row;
    }
    return -1;
}

} // namespace

class DesktopIconsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clicksAndTheRubberBandSelect()
    {
        Desktop d;
        QVERIFY(d.ready());
        const QUrl a = onDesktop("a.txt");
        const QUrl b = onDesktop("b.txt");
        // The grid fills the rightmost column from the top.
        QCOMPARE(d.center("a.txt"), QPoint(1225, 85));

        QTest::mouseClick(&d.window, Qt::LeftButton, {}, d.center("a.txt"));
        QCOMPARE(d.folder().selection(), QSet<QUrl>{a});
        QTest::mouseClick(&d.window, Qt::LeftButton, Qt::ControlModifier, d.center("b.txt"));
        QCOMPARE(d.folder().selection(), (QSet<QUrl>{a, b}));
        QTest::mouseClick(&d.window, Qt::LeftButton, Qt::ControlModifier, d.center("a.txt"));
        QCOMPARE(d.folder().selection(), QSet<QUrl>{b});
        QTest::mouseClick(&d.window, Qt::LeftButton, {}, QPoint(500, 400));
        QVERIFY(d.folder().selection().isEmpty());

        // A band over the top two icons of the column, started on the bare wallpaper.
        SceneInput::drag(&d.window, QPointF(1120, 60), QPointF(1260, 200));
        QCOMPARE(d.folder().selection(), (QSet<QUrl>{a, b}));
        QVERIFY(!d.services.root().system().pages().desktopSelection());
    }

    // An icon is named as the disk names its file, even by a word the interface's table knows.
    void namesAreShownAsTheyAre()
    {
        Desktop d("\"Projects\" = \"Projekte\";\n\"a.txt\" = \"Brief.txt\";\n");
        QVERIFY(d.ready());
        QCOMPARE(L(QStringLiteral("Projects")), QStringLiteral("Projekte"));
        for (const QString &name : {QStringLiteral("Projects"), QStringLiteral("a.txt")}) {
            QQuickItem *icon = nullptr;
            QTRY_VERIFY((icon = findItem(d.view.get(), QStringLiteral("desktopIcon:") + name)));
            QCOMPARE(findItem(icon, QStringLiteral("desktopIconName"))->property("text").toString(), name);
        }
    }

    void doubleClickOpensThroughFiles()
    {
        Desktop d;
        QVERIFY(d.ready());
        SystemState &system = d.services.root().system();

        QTest::mouseDClick(&d.window, Qt::LeftButton, {}, d.center("Projects"));
        QCOMPARE(d.files().current(), onDesktop("Projects"));
        QVERIFY(system.windows().isOpen(AppID::files));

        QSignalSpy textOpened(&d.files().operations(), &FileOperations::textDocumentOpenRequested);
        QTest::mouseDClick(&d.window, Qt::LeftButton, {}, d.center("a.txt"));
        QCOMPARE(d.files().current(), AppPaths::desktop());
        QCOMPARE(textOpened.count(), 1);
        QCOMPARE(textOpened.first().first().toUrl(), onDesktop("a.txt"));
    }

    void renameInPlaceFromTheMenu()
    {
        Desktop d;
        QVERIFY(d.ready());
        ContextMenuCenter &menus = d.services.root().menus();

        QTest::mouseClick(&d.window, Qt::RightButton, {}, d.center("a.txt"));
        QTRY_VERIFY(menus.isOpen());
        // An icon that is not selected shows the ring while its menu is open.
        QCOMPARE(d.files().view().contextItem(), onDesktop("a.txt"));
        const std::unique_ptr<MenuListModel> menu(menus.menuModel());
        const int rename = rowTitled(menu.get(), QStringLiteral("Rename"));
        QVERIFY(rename >= 0);
        menu->activate(rename);
        QTRY_VERIFY(!menus.isOpen());
        QTRY_VERIFY(d.files().view().contextItem().isEmpty());
        QCOMPARE(d.folder().renaming(), onDesktop("a.txt"));

        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = findItem(d.view.get(), QStringLiteral("desktopRenameInput"))));
        QTRY_VERIFY(input->hasActiveFocus());
        for (const char key : QByteArray("c.txt"))
            QTest::keyClick(&d.window, key);
        QTest::keyClick(&d.window, Qt::Key_Return);
        QVERIFY(d.folder().renaming().isEmpty());
        QTRY_VERIFY(QFile::exists(desktopPath("c.txt")));
        QVERIFY(!QFile::exists(desktopPath("a.txt")));
        QTRY_VERIFY(d.folder().lastLayout().contains(onDesktop("c.txt")));
    }

    void escapeEndsARenameWithoutIt()
    {
        Desktop d;
        QVERIFY(d.ready());
        d.folder().startRename(onDesktop("b.txt"));
        QQuickItem *input = nullptr;
        QTRY_VERIFY((input = findItem(d.view.get(), QStringLiteral("desktopRenameInput"))));
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(&d.window, 'z');
        QTest::keyClick(&d.window, Qt::Key_Escape);
        QVERIFY(d.folder().renaming().isEmpty());
        QVERIFY(QFile::exists(desktopPath("b.txt")));
    }

    void draggingAnIconPlacesIt()
    {
        Desktop d;
        QVERIFY(d.ready());
        SceneInput::drag(&d.window, d.center("b.txt"), QPointF(600, 400));
        QCOMPARE(d.folder().positions().value("b.txt"), QPointF(600, 400));
        // Only the icon moved: the file stays where it is, and the grid closes up behind it.
        QVERIFY(QFile::exists(desktopPath("b.txt")));
        QTRY_COMPARE(d.folder().lastLayout().value(onDesktop("b.txt")), QPointF(600, 400));
        QCOMPARE(d.center("a.txt"), QPoint(1225, 85));
        QCOMPARE(d.center("Projects"), QPoint(1225, 170));
        QVERIFY(d.folder().selection().isEmpty());
    }

    // A folder's icon takes files dropped on its picture; a folder nudged over its own picture only
    // moves its icon.
    void aFolderIconTakesDroppedFiles()
    {
        Desktop d;
        QVERIFY(d.ready());
        const QPoint projects = d.center("Projects");
        SceneInput::drag(&d.window, d.center("a.txt"), projects + QPoint(0, -12));
        QTRY_VERIFY(QFile::exists(desktopPath("Projects/a.txt")));
        QVERIFY(!QFile::exists(desktopPath("a.txt")));

        // The grid closes up behind the file that went.
        QTRY_COMPARE(d.folder().items().size(), 2);
        QTRY_VERIFY(d.center("Projects") != projects);
        const QPoint moved = d.center("Projects");
        SceneInput::drag(&d.window, moved, moved + QPoint(6, 4));
        QCOMPARE(d.folder().positions().value("Projects"), QPointF(moved + QPoint(6, 4)));
        QVERIFY(QDir(desktopPath("Projects")).exists());
    }
};

ORVO_TEST_MAIN(DesktopIconsTest)
#include "tst_desktopicons.moc"
