/*
 * Exercises the Text Editor's menus by building their rows, running a row's action by its title
 * and checking what changed in the model or the file panel. One fixture wires the model to a real
 * picker centre over a fake disk, so choosing Save or Open leaves a request that the tests can
 * read. The last test asks a window for its title menu and compares the rows as text.
 */
#include "Apps/TextEdit/Menus/TextEditMenus.h"
#include "Apps/TextEdit/TextEditWindow.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"

#include "FontCatalogFake.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TextEditTesting.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// The menus over a model whose file panel is the system's picker centre.
struct Menus
{
    // The model's file panel callback captures `this` and presents on `picker`, so the fixture has
    // to stay where it was built for as long as the model may call it.
    Menus()
        : parts(clock)
        , system(clock, parts.defaults, parts.localization, parts.confirm)
        , picker(system.windows(), parts.confirm, parts.defaults, disk, [] { return RegionalSettings(); })
        , model({*disk, codec, FontCatalogFake::installed(), parts.confirm, parts.defaults, clock,
                 [this](FolderPickerRequest request) { picker.present(std::move(request)); }, QUrl(), [] {}, QString()})
    {
        system.finishBoot();
    }

    // One string per row: the title, a tab and the shortcut if there is one, then a tick if
    // checked, as in "Bold\t⌘B ✓". Separators become "-". Whether a row is enabled doesn't show
    // here; `choose` tests that.
    QStringList rows(const QList<MenuItem> &items) const
    {
        QStringList lines;
        for (const MenuItem &item : items) {
            if (item.kind == MenuItem::Kind::separator) {
                lines << QStringLiteral("-");
                continue;
            }
            QString line = item.title;
            if (item.shortcut)
                line += QLatin1Char('\t') + *item.shortcut;
            if (item.checked)
                line += QStringLiteral(" ✓");
            lines << line;
        }
        return lines;
    }
    // Runs the first row that has this title, is enabled and has an action; a disabled row counts
    // as missing. `QFAIL` records the failure but returns only from this helper, so the calling
    // test goes on to its next line.
    void choose(const QList<MenuItem> &items, const QString &title) const
    {
        for (const MenuItem &item : items) {
            if (item.title == title && item.enabled && item.action)
                return item.action();
        }
        QFAIL(qPrintable(title));
    }
    // The rows are built anew on each call, so a test must call again after an action to see new
    // ticks.
    QList<MenuItem> format() { return TextEditMenus::format(model); }
    QList<MenuItem> file() { return TextEditMenus::file(model, picker); }

    // Members are initialised in this order, whatever the constructor's list says. `picker` and
    // `model` come after the clock, parts, system and disk they are given, and `model` also after
    // `codec`; destruction runs in reverse, so the model goes before the picker it calls.
    ManualClock clock;
    SystemParts parts;
    SystemState system;
    std::shared_ptr<HostFileSystemFake> disk = std::make_shared<HostFileSystemFake>();
    FolderPickerCenter picker;
    PlainRichCodec codec;
    TextEditModel model;
};

} // namespace

class TextEditMenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no document nothing but New does anything.
    void withoutADocumentOnlyNewActs()
    {
        Menus m;
        // `choose` accepts only enabled rows, so these rows must stay enabled without a document
        // and still do nothing.
        for (const QString &title : {QStringLiteral("Bold"), QStringLiteral("Bigger"), QStringLiteral("Smaller")})
            m.choose(m.format(), title);
        m.choose(m.file(), QStringLiteral("Save"));
        m.choose(m.file(), QStringLiteral("Close"));
        QVERIFY(m.model.documents().isEmpty());
        QVERIFY(!m.parts.confirm.hasRequest());
        m.choose(m.file(), QStringLiteral("New"));
        QCOMPARE(int(m.model.documents().size()), 1);
        QCOMPARE(m.rows(m.file()),
                 (QStringList{"New\t⌘N", "Open…\t⌘O", "-", "Save\t⌘S", "Close\t⌘W"}));
    }

    // Format rows read the selection when drawn and again when chosen, and Bigger and Smaller keep
    // within the controller's limits.
    void formatRowsReachTheEditor()
    {
        Menus m;
        m.model.newDocument();
        TextDocument *document = m.model.current();
        QTextCursor(document->text()).insertText(QStringLiteral("words"));
        RichTextController *editor = m.model.controller(document);
        // Covers all five letters of "words", so the bold state read back is that of the whole
        // text.
        editor->select(0, 5);
        m.choose(m.format(), QStringLiteral("Bold"));
        QCOMPARE(m.rows(m.format()).first(), QStringLiteral("Bold\t⌘B ✓"));
        // The same row toggles: chosen on bold text, it takes bold off again.
        m.choose(m.format(), QStringLiteral("Bold"));
        QVERIFY(!m.model.format().bold);

        editor->setSize(12);
        m.choose(m.format(), QStringLiteral("Bigger"));
        QCOMPARE(m.model.format().size, 13.0);
        // 4 is the lower limit, so Smaller has to leave it alone, whereas Bigger above moves 12 to
        // 13.
        editor->setSize(4);
        m.choose(m.format(), QStringLiteral("Smaller"));
        QCOMPARE(m.model.format().size, 4.0);
    }

    // Save asks where for an untitled document, in the Text Editor's own remembered folder.
    void saveAsksWhereForUntitledText()
    {
        Menus m;
        m.model.newDocument();
        m.choose(m.file(), QStringLiteral("Save"));
        // Stops the test here if no request was made, since the next lines dereference it.
        QVERIFY(m.picker.request());
        QCOMPARE(m.picker.request()->mode.name, QStringLiteral("Untitled.rtf"));
        QCOMPARE(m.picker.request()->rememberKey, QStringLiteral("textedit.save"));
        // Clears the save request, so what is read next can only come from Open.
        m.picker.cancel();
        m.choose(m.file(), QStringLiteral("Open…"));
        QCOMPARE(m.picker.request()->title, QStringLiteral("Open"));
        QCOMPARE(m.picker.request()->rememberKey, QStringLiteral("Open"));
    }

    // Having a file changes two things: Save loses its ellipsis, and Show in File appears between
    // separators of its own.
    void theTitleMenuFollowsTheFile_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("untitled") << false << QStringList{"Save…\t⌘S", "New Document\t⌘N", "-", "Close\t⌘W"};
        QTest::newRow("with a file") << true
                                     << QStringList{"Save\t⌘S", "New Document\t⌘N", "-", "Show in File", "-",
                                                    "Close\t⌘W"};
    }
    void theTitleMenuFollowsTheFile()
    {
        QFETCH(bool, hasFile);
        Menus m;
        m.model.newDocument();
        // Only the document's URL is set; the test puts no such file on the fake disk.
        if (hasFile)
            m.model.current()->setUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/a.rtf")));
        TextEditWindow window;
        // The model goes in by property name as a pointer. `m` is declared before the window and
        // so outlives it.
        window.setProperty("model", QVariant::fromValue(&m.model));
        QTEST(m.rows(window.titleMenu(m.model.current()).items), "rows");
        // No recorded frame: under the title bar of a window at the origin.
        QCOMPARE(window.titleMenuPoint(), QPointF(96, 72.5));
    }
};

ORVO_TEST_MAIN(TextEditMenusTest)
#include "tst_texteditmenus.moc"
