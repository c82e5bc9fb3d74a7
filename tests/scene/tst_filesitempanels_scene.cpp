#include "App/SystemServices.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileListing.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/Menus/MenuListModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTagNames.h"

#include "FilesScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

using namespace SceneQuery;

namespace {

QString inDocuments(const QString &name)
{
    return AppPaths::documents().toLocalFile() + QLatin1Char('/') + name;
}

QUrl documentsItem(const QString &name)
{
    return QUrl::fromLocalFile(inDocuments(name));
}

void writeFile(const QString &path, const QByteArray &content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The menu model is the caller's to delete.
QStringList titles(std::unique_ptr<MenuListModel> menu)
{
    QStringList result;
    for (int row = 0; row < menu->rowCount(); ++row)
        result << menu->data(menu->index(row), MenuListModel::TitleRole).toString();
    return result;
}

} // namespace

// The item menu, Get Info, Quick Look and the rename-tag panel of the Files window under a real
// pointer and keyboard.
class FilesItemPanelsSceneTest : public FilesScene
{
    Q_OBJECT

public:
    FilesItemPanelsSceneTest() : FilesScene(Time::manual) {}

private:
    SystemState &system() { return m_services.root().system(); }

    QQuickItem *shown(const QString &name)
    {
        const QList<QQuickItem *> items = visibleNamed(window->contentItem(), name);
        return items.isEmpty() ? nullptr : items.first();
    }

    // The opacity the item is drawn with, its ancestors' included.
    static qreal drawnOpacity(const QQuickItem *item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

    // Shown, done with its entrance: drawn whole at its full size.
    static bool atRest(const QQuickItem *item)
    {
        if (!item || drawnOpacity(item) != 1)
            return false;
        for (; item; item = item->parentItem()) {
            if (item->scale() != 1)
                return false;
        }
        return true;
    }

    void showDocuments(FilesViewState::ViewMode mode)
    {
        model().view().setViewMode(mode);
        model().goTo(AppPaths::documents(), false);
        model().load();
        QVERIFY(settled());
        QTRY_VERIFY(itemNamed(QStringLiteral("a.txt")) && itemNamed(QStringLiteral("photo.png")));
        polish(app);
    }

    // The window whose key presses Files sees, in front.
    void focus(AppID id)
    {
        WindowTable &windows = system().windows();
        windows.open(id);
        windows.focus(WindowKey::app(id));
        windows.moveWindow(WindowKey::app(id), QRectF(0, 0, 900, 600));
    }

private Q_SLOTS:
    void init()
    {
        QDir(AppPaths::documents().toLocalFile()).removeRecursively();
        QVERIFY(QDir().mkpath(inDocuments(QStringLiteral("Box"))));
        writeFile(inDocuments(QStringLiteral("a.txt")), "alpha\n");
        writeFile(inDocuments(QStringLiteral("b.txt")));
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(inDocuments(QStringLiteral("photo.png")), "PNG"));

        m_services.root().tags().setTags(TagStore::defaultTags());
        model().setSelection({});
        model().view().setInfo(std::nullopt);
        model().view().setPreview(std::nullopt);
        QVERIFY(openFiles([this] { QVERIFY(addRouter()); }));
    }

    void cleanup()
    {
        model().view().setInfo(std::nullopt);
        model().view().setPreview(std::nullopt);
        model().view().setRenamingTag(QString());
        closeWindow();
    }

    void rightClickOpensTheItemMenu_data()
    {
        QTest::addColumn<FilesViewState::ViewMode>("mode");
        QTest::newRow("icons") << FilesViewState::ViewMode::icons;
        QTest::newRow("list") << FilesViewState::ViewMode::list;
    }

    // Over an item its own menu, acting on it alone while it is outside the selection and outlined
    // until the menu closes; beside the items the folder's menu.
    void rightClickOpensTheItemMenu()
    {
        QFETCH(FilesViewState::ViewMode, mode);
        // Menus without a window environment belong to the settings window.
        focus(AppID::settings);
        showDocuments(mode);
        model().setSelection({documentsItem(QStringLiteral("b.txt"))});
        ContextMenuCenter &menus = m_services.root().menus();

        QTest::mouseMove(window, centreOf(itemNamed(QStringLiteral("a.txt"))).toPoint());
        QTest::mouseClick(window, Qt::RightButton, {}, centreOf(itemNamed(QStringLiteral("a.txt"))).toPoint());
        QTRY_VERIFY(menus.isOpen());
        const QStringList rows = titles(std::unique_ptr<MenuListModel>(menus.menuModel()));
        QVERIFY2(rows.contains(QStringLiteral("Copy “a.txt”")), qPrintable(rows.join(u'|')));
        QVERIFY(rows.contains(QStringLiteral("Open With")));
        QVERIFY(rows.contains(QStringLiteral("Tags")));
        QCOMPARE(model().view().contextItem(), documentsItem(QStringLiteral("a.txt")));

        std::unique_ptr<MenuListModel>(menus.menuModel())->activate(int(rows.indexOf(QStringLiteral("Get Info"))));
        QTRY_VERIFY(!menus.isOpen());
        QTRY_VERIFY(model().view().contextItem().isEmpty());
        QCOMPARE(model().view().info()->url, documentsItem(QStringLiteral("a.txt")));
        QTRY_VERIFY(shown(QStringLiteral("infoPanel")));
        QTRY_COMPARE(shown(QStringLiteral("infoWhere"))->property("text").toString(),
                     QStringLiteral("OrvoOS HD › Documents"));
        QTRY_VERIFY(!shown(QStringLiteral("infoSize"))->property("text").toString().startsWith(QStringLiteral("Calculating")));

        // A click in the panel leaves it; one beside it closes it.
        QTRY_VERIFY(atRest(shown(QStringLiteral("infoPanel"))));
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(shown(QStringLiteral("infoPanel"))).toPoint());
        QVERIFY(model().view().info());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(890, 590));
        QTRY_VERIFY(!model().view().info());

        // Empty space near the content's bottom right corner.
        QQuickItem *pointer = shown(QStringLiteral("filesContentPointer"));
        QVERIFY(pointer);
        const QPoint empty = pointer->mapToScene(QPointF(pointer->width() - 20, pointer->height() - 20)).toPoint();
        QTest::mouseMove(window, empty);
        QTest::mouseClick(window, Qt::RightButton, {}, empty);
        QTRY_VERIFY(menus.isOpen());
        QVERIFY(titles(std::unique_ptr<MenuListModel>(menus.menuModel())).contains(QStringLiteral("New Folder")));
        menus.close();
    }

    // Space opens Quick Look for the one selected item and closes it again, only while Files is
    // in front and no text is being typed.
    void spaceTogglesQuickLook()
    {
        focus(AppID::files);
        showDocuments(FilesViewState::ViewMode::icons);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(itemNamed(QStringLiteral("photo.png"))).toPoint());
        QCOMPARE(model().selection(), QSet<QUrl>{documentsItem(QStringLiteral("photo.png"))});

        QTest::keyClick(window, Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!model().view().preview());
        QTest::keyClick(window, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(model().view().preview()->url, documentsItem(QStringLiteral("photo.png")));
        QTRY_VERIFY(shown(QStringLiteral("previewPanel")));
        QTRY_VERIFY(shown(QStringLiteral("peekImage")));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());
        QTRY_VERIFY(!shown(QStringLiteral("previewPanel")));

        // A text file shows its text and offers the editor.
        model().setSelection({documentsItem(QStringLiteral("a.txt"))});
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(shown(QStringLiteral("peekText")));
        QVERIFY(shown(QStringLiteral("previewOpenInEditor")));
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());

        // A plain folder, two items, another app in front, or a rename under way: the key passes.
        model().setSelection({documentsItem(QStringLiteral("Box"))});
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());
        model().setSelection({documentsItem(QStringLiteral("a.txt")), documentsItem(QStringLiteral("b.txt"))});
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());
        model().setSelection({documentsItem(QStringLiteral("a.txt"))});
        focus(AppID::settings);
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());
        focus(AppID::files);
        model().view().setRenaming(documentsItem(QStringLiteral("a.txt")));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = shown(QStringLiteral("inlineRenameInput"))) && field->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(!model().view().preview());
        QVERIFY(field->property("text").toString().contains(u' '));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(model().view().renaming().isEmpty());
    }

    // Get Info lies over Quick Look, so a click beside both closes Get Info alone; each comes in
    // and goes out with a fade.
    void getInfoLiesOverQuickLookAndBothFadeInAndOut()
    {
        focus(AppID::files);
        showDocuments(FilesViewState::ViewMode::icons);
        model().view().setPreview(FileListing::item(HostDisk(), documentsItem(QStringLiteral("a.txt"))));
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = shown(QStringLiteral("previewPanel"))));
        QVERIFY(drawnOpacity(preview) < 1);
        QTRY_VERIFY(atRest(preview));
        model().view().setInfo(FileListing::item(HostDisk(), documentsItem(QStringLiteral("b.txt"))));
        QQuickItem *info = nullptr;
        QTRY_VERIFY((info = shown(QStringLiteral("infoPanel"))));
        QVERIFY(drawnOpacity(info) < 1);
        QTRY_VERIFY(atRest(info));

        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(890, 590));
        QTRY_VERIFY(!model().view().info());
        QVERIFY(model().view().preview());
        // Leaving, it still shows what it showed, fading.
        QVERIFY(shown(QStringLiteral("infoPanel")));
        QTRY_VERIFY(!shown(QStringLiteral("infoPanel")));
        QVERIFY(atRest(preview));
    }

    // Get Info on an item gone since it was listed says it can't be found, not that it holds
    // nothing.
    void infoOnAVanishedItemSaysItCantBeFound()
    {
        focus(AppID::files);
        showDocuments(FilesViewState::ViewMode::icons);
        const std::optional<FileItem> listed = FileListing::item(HostDisk(), documentsItem(QStringLiteral("b.txt")));
        QVERIFY(listed);
        QVERIFY(QFile::remove(inDocuments(QStringLiteral("b.txt"))));
        model().view().setInfo(listed);
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("infoPanel")), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(shown(QStringLiteral("infoSizeLine"))->property("text").toString(),
                                  QStringLiteral("The item can’t be found."), 30000);
        QCOMPARE(shown(QStringLiteral("infoSize"))->property("text").toString(), QStringLiteral("--"));
    }

    // The panel opens holding the tag's name with the focus in its field; Return renames, Escape
    // and a click beside it close it without renaming, and nothing but spaces is not taken.
    void renameTagPanelConfirmsAndCancels()
    {
        TagStore &tags = m_services.root().tags();
        model().view().setRenamingTag(QStringLiteral("Red"));
        QQuickItem *input = nullptr;
        // The panel's field, not the toolbar's search field: the one that has the focus.
        const auto focusedInput = [this] {
            for (QQuickItem *item : visibleNamed(window->contentItem(), QStringLiteral("orvoTextFieldInput"))) {
                if (item->hasActiveFocus())
                    return item;
            }
            return static_cast<QQuickItem *>(nullptr);
        };
        QTRY_VERIFY((input = focusedInput()));
        QCOMPARE(input->property("text").toString(), QStringLiteral("Red"));

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!model().view().renamingTag());
        QCOMPARE(tags.tags().first().name, QStringLiteral("Red"));

        model().view().setRenamingTag(QStringLiteral("Red"));
        QTRY_VERIFY((input = focusedInput()));
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Space);
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(model().view().renamingTag());
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char c : QByteArray("Work"))
            QTest::keyClick(window, c);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!model().view().renamingTag());
        QCOMPARE(tags.tags().first().name, QStringLiteral("Work"));

        model().view().setRenamingTag(QStringLiteral("Work"));
        QTRY_VERIFY(atRest(shown(QStringLiteral("renameTagPanel"))));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(10, 590));
        QTRY_VERIFY(!model().view().renamingTag());
        QCOMPARE(tags.tags().first().name, QStringLiteral("Work"));
    }

    // Tagged items show their dots in the colours' order before their names, in both views, once
    // their names are read off the main thread.
    void taggedItemsShowTheirDots()
    {
        if (!FileTagNames::write(inDocuments(QStringLiteral("a.txt")), {QStringLiteral("Blue"), QStringLiteral("Red")}))
            QSKIP("This file system keeps no user attributes");
        model().operations().tagsChanged();
        for (const auto mode : {FilesViewState::ViewMode::icons, FilesViewState::ViewMode::list}) {
            showDocuments(mode);
            const auto dotsOfA = [this] {
                return visibleNamed(itemNamed(QStringLiteral("a.txt")), QStringLiteral("tagDotRed"))
                    + visibleNamed(itemNamed(QStringLiteral("a.txt")), QStringLiteral("tagDotBlue"));
            };
            QTRY_COMPARE(dotsOfA().size(), 2);
            const QList<QQuickItem *> dots = dotsOfA();
            QVERIFY(dots[0]->mapToScene({0, 0}).x() < dots[1]->mapToScene({0, 0}).x());
            QVERIFY(visibleNamed(itemNamed(QStringLiteral("b.txt")), QStringLiteral("tagDotRed")).isEmpty());
        }
    }
};

ORVO_TEST_MAIN(FilesItemPanelsSceneTest)
#include "tst_filesitempanels_scene.moc"
