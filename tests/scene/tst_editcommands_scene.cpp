#include "App/HostCommands.h"
#include "App/SystemServices.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Clipboard/ClipboardHistory.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Edit/EditCommands.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/Responder/FocusResponder.h"

#include "ClipboardFiles.h"
#include "RunningSystem.h"
#include "TestMain.h"
#include "Waits.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

QUrl fileIn(const QUrl &folder, const QString &name)
{
    return QUrl::fromLocalFile(folder.toLocalFile() + u'/' + name);
}

QUrl makeFile(const QUrl &folder, const QString &name)
{
    QFile file(folder.toLocalFile() + u'/' + name);
    if (file.open(QIODevice::WriteOnly))
        file.write("contents\n");
    return fileIn(folder, name);
}

bool exists(const QUrl &url)
{
    return QFile::exists(url.toLocalFile());
}

} // namespace

// The system as the program starts it, driven with real keys: each Edit command reaches the
// focused text field, else the selection of Files in front, else the desktop's icons.
class EditCommandsSceneTest : public QObject, private RunningSystem
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(start());
        QTRY_COMPARE(system().phase(), SystemState::Phase::desktop);
    }

    // The host's Edit rows are enabled, and Ctrl+Shift+V shows and hides the clipboard history.
    void theHostEditRowsAreWired()
    {
        auto *commands = window->property("hostCommands").value<HostCommands *>();
        QVERIFY(commands);
        for (const HostCommands::Item &item : commands->editItems())
            QVERIFY2(commands->isEnabled(item.action), qPrintable(item.titleKey));
        ClipboardHistory &clipboard = services.root().clipboard();
        key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(clipboard.panelOpen());
        key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!clipboard.panelOpen());
    }

    // No window shown: Copy, Paste, Move Item Here, Select All and Move to Trash act on the icons.
    void withNoWindowTheDesktopIsTheTarget()
    {
        DesktopFolder &desktop = services.root().desktop();
        const QUrl notes = makeFile(AppPaths::desktop(), QStringLiteral("Notes.txt"));
        const QUrl plan = makeFile(AppPaths::desktop(), QStringLiteral("Plan.md"));
        desktop.reload();
        QTRY_COMPARE(desktop.items().size(), 2);

        desktop.setSelection({notes});
        key(Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(ClipboardFiles::read(), QList<QUrl>{notes});

        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(desktop.selection(), (QSet<QUrl>{notes, plan}));

        // Paste copies the pasteboard's files onto the desktop, Move Item Here moves them there.
        const QUrl report = makeFile(AppPaths::documents(), QStringLiteral("Report.txt"));
        ClipboardFiles::write({report});
        key(Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY(exists(fileIn(AppPaths::desktop(), QStringLiteral("Report.txt"))));
        QVERIFY(exists(report));
        const QUrl letter = makeFile(AppPaths::documents(), QStringLiteral("Letter.txt"));
        ClipboardFiles::write({letter});
        key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(exists(fileIn(AppPaths::desktop(), QStringLiteral("Letter.txt"))));
        QTRY_VERIFY(!exists(letter));

        // Text on the pasteboard is no file: pasting it on the desktop does nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
        key(Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(desktop.items().size(), 4);

        desktop.setSelection({plan});
        key(Qt::Key_Backspace, Qt::ControlModifier);
        // The Files model asks first, as it does for anything in the Desktop folder.
        QTRY_VERIFY(services.root().confirm().hasRequest());
        services.root().confirm().answer(true);
        QTRY_VERIFY(!exists(plan));
    }

    // A desktop icon's name being edited takes Select All and Copy, not the icons; the menus'
    // commands reach the field the same way.
    void aFocusedTextFieldTakesTheTextCommands()
    {
        DesktopFolder &desktop = services.root().desktop();
        const QUrl notes = fileIn(AppPaths::desktop(), QStringLiteral("Notes.txt"));
        desktop.setSelection({notes});
        desktop.startRename(notes);
        QTRY_VERIFY(FocusResponder::isTextItem(FocusResponder::focusItem()));
        QVERIFY(services.root().edit().textFocused());

        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Notes.txt"));
        QVERIFY(ClipboardFiles::read().isEmpty());
        QCOMPARE(desktop.selection(), QSet<QUrl>{notes});

        QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
        services.root().edit().copy();
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Notes.txt"));
        // With text focus the file commands do nothing.
        ClipboardFiles::write({notes});
        services.root().edit().pasteMove();
        services.root().edit().trashSelection();
        QVERIFY(exists(notes));

        key(Qt::Key_Escape, Qt::NoModifier);
        QTRY_VERIFY(!FocusResponder::isTextItem(FocusResponder::focusItem()));
    }

    // Files in front without text focus: the commands act on its selection and its folder.
    void filesInFrontTakesItsSelection()
    {
        FilesModel &files = services.root().files();
        const QUrl budget = makeFile(AppPaths::documents(), QStringLiteral("Budget.csv"));
        files.goTo(AppPaths::documents());
        system().windows().open(AppID::files);
        QTRY_COMPARE(system().windows().focusedApp(), AppID::files);
        QTRY_VERIFY(!files.loading() && files.items().size() == 2);

        files.setSelection({budget});
        key(Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(ClipboardFiles::read(), QList<QUrl>{budget});

        key(Qt::Key_D, Qt::ControlModifier);
        QTRY_VERIFY(exists(fileIn(AppPaths::documents(), QStringLiteral("Budget copy.csv"))));
        QTRY_COMPARE(files.items().size(), 3);

        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(files.selection().size(), 3);
    }

    // Another app in front without text focus: the file commands have no target, and the text
    // commands reach a focus that ignores them; nothing happens.
    void anotherAppInFrontLeavesTheFilesAlone()
    {
        const QUrl notes = fileIn(AppPaths::desktop(), QStringLiteral("Notes.txt"));
        system().windows().open(AppID::settings);
        QTRY_COMPARE(system().windows().focusedApp(), AppID::settings);
        const int before = int(services.root().files().items().size());
        services.root().desktop().setSelection({notes});
        key(Qt::Key_D, Qt::ControlModifier);
        key(Qt::Key_Backspace, Qt::ControlModifier);
        ClipboardFiles::write({notes});
        key(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
        // The text commands go to the focus, which takes none of them: nothing happens.
        for (const Qt::Key text : {Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_A})
            key(text, Qt::ControlModifier);
        OrvoTest::expectNothingFor(300);
        QCOMPARE(ClipboardFiles::read(), QList<QUrl>{notes});
        QVERIFY(exists(notes));
        QCOMPARE(int(services.root().files().items().size()), before);
        QVERIFY(!exists(fileIn(AppPaths::documents(), QStringLiteral("Notes.txt"))));
    }

    // Focus inside a web page counts as text focus: with Files in front and a selection, Copy
    // goes to the page and the selection stays off the pasteboard.
    void aFocusedWebPageTakesTheTextCommands()
    {
        const QUrl budget = makeFile(AppPaths::documents(), QStringLiteral("Page budget.csv"));
        services.root().files().setSelection({budget});
        system().windows().open(AppID::files);
        QTRY_COMPARE(system().windows().focusedApp(), AppID::files);

        QQuickItem page(window->contentItem());
        QQuickItem inside(&page);
        services.root().browser()->engines().registerView(&page);
        inside.forceActiveFocus();
        QTRY_COMPARE(FocusResponder::focusItem(), &inside);
        QVERIFY(services.root().edit().textFocused());

        QGuiApplication::clipboard()->setText(QStringLiteral("from the page"));
        key(Qt::Key_C, Qt::ControlModifier);
        services.root().edit().copy();
        OrvoTest::expectNothingFor(300);
        QVERIFY(ClipboardFiles::read().isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("from the page"));
    }

private:
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(window, key, modifiers); }
};

ORVO_TEST_MAIN(EditCommandsSceneTest)
#include "tst_editcommands_scene.moc"
