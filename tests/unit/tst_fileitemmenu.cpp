#include "TestMain.h"

#include "FilesTesting.h"
#include "Shared/ContextMenu/FileItemMenu.h"
#include "Model/Files/FilesModel.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/WorkerLanes.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTagNames.h"
#include "Platform/HostFs.h"
#include "Platform/HostProcess.h"
#include "Platform/Sharing/SharingService.h"

#include "Core/Localization/Localization.h"
#include "HostFileSystemFake.h"
#include "LateRelease.h"
#include "TemporaryLanguage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

using namespace FilesTesting;

namespace {

// The rows as one line: titles, "-" for a separator, "•" for the tag-colour row; a disabled row
// is marked "!" and a checked one "✓".
QString shape(const QList<MenuItem> &items)
{
    QStringList parts;
    for (const MenuItem &item : items) {
        switch (item.kind) {
        case MenuItem::Kind::separator: parts << QStringLiteral("-"); break;
        case MenuItem::Kind::tags: parts << QStringLiteral("•"); break;
        default:
            parts << (item.enabled ? QString() : QStringLiteral("!")) + item.title
                    + (item.checked ? QStringLiteral("✓") : QString());
        }
    }
    return parts.join(QLatin1Char('|'));
}

const MenuItem *row(const QList<MenuItem> &items, const QString &title)
{
    for (const MenuItem &item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

QString plain(const QString &middle)
{
    return QStringLiteral("Open|") + middle;
}

// The colours the tag row shows checked.
QSet<FinderTag> tagDots(const QList<MenuItem> &menu)
{
    for (const MenuItem &item : menu) {
        if (item.kind == MenuItem::Kind::tags)
            return item.selected;
    }
    return {};
}

// The host's disk, where looking at whether an item in one folder is a folder waits until
// release(), as a disk that hangs keeps its readers.
class HeldFolderLooks : public HostDisk
{
public:
    explicit HeldFolderLooks(const QString &folder)
        : m_folder(folder + QLatin1Char('/'))
    {
    }

    bool isFolder(const QString &path, bool followLink) const override
    {
        if (path.startsWith(m_folder)) {
            std::unique_lock lock(m_mutex);
            ++m_held;
            m_released.wait(lock, [this] { return m_done; });
            --m_held;
        }
        return HostDisk::isFolder(path, followLink);
    }

    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
    }

    int held() const
    {
        const std::lock_guard lock(m_mutex);
        return m_held;
    }

private:
    const QString m_folder;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
    mutable int m_held = 0;
    bool m_done = false;
};

} // namespace

class TestFileItemMenu : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;
    std::unique_ptr<FilesModel> m_model;
    QString m_dir;

    QString at(const QString &name) const { return m_dir + QLatin1Char('/') + name; }
    FileItem item(const QString &path) const { return *FileListing::item(HostDisk(), QUrl::fromLocalFile(path)); }

private Q_SLOTS:
    void init()
    {
        m_model = std::make_unique<FilesModel>(FilesModel::Lister{}, m_services);
        resetSandbox(m_services.confirm);
        m_dir = AppPaths::documents().toLocalFile() + QStringLiteral("/work");
        for (const char *name : {"a.txt", "b.txt", "c.txt", "photo.png", "notes.TXT"})
            write(at(QString::fromLatin1(name)), "x");
        QDir().mkpath(at(QStringLiteral("Box")));
        QVERIFY(!HostFs::makeAlias(at(QStringLiteral("link")), at(QStringLiteral("a.txt"))));
        QVERIFY(!HostFs::makeAlias(at(QStringLiteral("broken")), at(QStringLiteral("gone"))));
        write(AppPaths::trashFolder().toLocalFile() + QStringLiteral("/old.txt"), "x");
        write(AppPaths::trashFolder().toLocalFile() + QStringLiteral("/Old/inner.txt"), "x");
        write(AppPaths::desktop().toLocalFile() + QStringLiteral("/note.txt"), "x");
    }

    void cleanup() { m_model.reset(); }

    void rowsFollowTheTargets_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("selected");
        // The Files window shows the Trash while the menu is built.
        QTest::addColumn<bool>("filesShowsTrash");
        QTest::addColumn<QString>("rows");

        const QString docs = AppPaths::documents().toLocalFile() + QStringLiteral("/work/");
        const QString tail = QStringLiteral("|-|Share|-|•|Tags");
        QTest::newRow("one file outside the selection")
            << docs + "a.txt" << QStringList{docs + "b.txt", docs + "c.txt"} << false
            << plain("Open With|-|Move to Trash|-|Get Info|Rename|Compress “a.txt”|Duplicate|Make Alias"
                     "|Quick Look|Copy “a.txt”" + tail);
        QTest::newRow("one of three selected")
            << docs + "a.txt" << QStringList{docs + "a.txt", docs + "b.txt", docs + "c.txt"} << false
            << plain("Open With|-|Move to Trash|-|Get Info|Rename|Compress 3 Items|Duplicate|Make Alias"
                     "|Quick Look|Copy 3 Items" + tail);
        QTest::newRow("a file the editor doesn't read")
            << docs + "photo.png" << QStringList{} << false
            << plain("-|Move to Trash|-|Get Info|Rename|Compress “photo.png”|Duplicate|Make Alias"
                     "|Quick Look|Copy “photo.png”" + tail);
        QTest::newRow("an extension in capitals")
            << docs + "notes.TXT" << QStringList{} << false
            << plain("Open With|-|Move to Trash|-|Get Info|Rename|Compress “notes.TXT”|Duplicate|Make Alias"
                     "|Quick Look|Copy “notes.TXT”" + tail);
        QTest::newRow("a folder")
            << docs + "Box" << QStringList{} << false
            << plain("-|Move to Trash|-|Get Info|Rename|Compress “Box”|Duplicate|Make Alias"
                     "|!Quick Look|Copy “Box”" + tail);
        QTest::newRow("an alias")
            << docs + "link" << QStringList{} << false
            << plain("Show Original|-|Move to Trash|-|Get Info|Rename|Compress “link”|Duplicate|Make Alias"
                     "|Quick Look|Copy “link”" + tail);
        QTest::newRow("a broken alias")
            << docs + "broken" << QStringList{} << false
            << plain("-|Move to Trash|-|Get Info|Rename|Compress “broken”|Duplicate|Make Alias"
                     "|Quick Look|Copy “broken”" + tail);
        QTest::newRow("an item in the Trash")
            << AppPaths::trashFolder().toLocalFile() + "/old.txt" << QStringList{} << true
            << plain("Open With|-|Put Back|Delete Immediately…|-|Get Info|Quick Look|Copy “old.txt”" + tail);
        // Only what was trashed has a way back; what lies inside it goes back with it.
        QTest::newRow("an item inside a trashed folder")
            << AppPaths::trashFolder().toLocalFile() + "/Old/inner.txt" << QStringList{} << true
            << plain("Open With|-|Delete Immediately…|-|Get Info|Quick Look|Copy “inner.txt”" + tail);
        QTest::newRow("a protected folder")
            << AppPaths::documents().toLocalFile() << QStringList{} << false
            << plain("-|-|Get Info|!Rename|Compress “Documents”|Duplicate|Make Alias|!Quick Look"
                     "|Copy “Documents”" + tail);
        // The Files window showing the Trash says nothing about an item elsewhere.
        QTest::newRow("a desktop item while Files shows the Trash")
            << AppPaths::desktop().toLocalFile() + "/note.txt" << QStringList{} << true
            << plain("Open With|-|Move to Trash|-|Get Info|Rename|Compress “note.txt”|Duplicate|Make Alias"
                     "|Quick Look|Copy “note.txt”" + tail);
    }

    void rowsFollowTheTargets()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, selected);
        QFETCH(bool, filesShowsTrash);
        QFETCH(QString, rows);

        QSet<QUrl> selection;
        for (const QString &s : selected)
            selection.insert(QUrl::fromLocalFile(s));
        m_model->goTo(filesShowsTrash ? AppPaths::trashFolder() : AppPaths::documents(), false);
        m_model->setSelection(selection);
        QCOMPARE(shape(fileItemMenu(*m_model, item(path))), rows);
    }

    // Titles with names are shown as they are; the rest are looked up.
    void namedTitlesAreNeverLookedUp()
    {
        const QList<MenuItem> menu = fileItemMenu(*m_model, item(at(QStringLiteral("a.txt"))));
        QVERIFY(row(menu, QStringLiteral("Copy “a.txt”"))->plainTitle);
        QVERIFY(row(menu, QStringLiteral("Compress “a.txt”"))->plainTitle);
        QVERIFY(!row(menu, QStringLiteral("Get Info"))->plainTitle);
        QCOMPARE(*row(menu, QStringLiteral("Get Info"))->shortcut, QStringLiteral("⌘I"));
    }

    // A title holding a name or a count is one whole text of the language, the name kept as it is.
    void countedTitlesFollowTheLanguage_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one item") << QStringList{QStringLiteral("a.txt")}
                                  << QStringList{QStringLiteral("„a.txt“ komprimieren"), QStringLiteral("„a.txt“ kopieren")};
        QTest::newRow("three items")
            << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}
            << QStringList{QStringLiteral("3 Objekte komprimieren"), QStringLiteral("3 Objekte kopieren")};
    }

    void countedTitlesFollowTheLanguage()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, titles);
        const TemporaryLanguage language("\"Compress “%@”\" = \"„%@“ komprimieren\";\n\"Copy “%@”\" = \"„%@“ kopieren\";\n"
                                         "\"Compress %lld Items\" = \"%lld Objekte komprimieren\";\n"
                                         "\"Copy %lld Items\" = \"%lld Objekte kopieren\";\n");
        QVERIFY(language.isValid());

        QSet<QUrl> selection;
        for (const QString &name : selected)
            selection.insert(QUrl::fromLocalFile(at(name)));
        m_model->goTo(AppPaths::documents(), false);
        m_model->setSelection(selection);
        const QList<MenuItem> menu = fileItemMenu(*m_model, item(at(selected.first())));
        for (const QString &title : titles) {
            QVERIFY2(row(menu, title), qPrintable(title));
            QVERIFY(row(menu, title)->plainTitle);
        }
    }

    // Tags rows are checked only when every target carries the colour; the tag row shows the
    // item's own colours only when it is the one target.
    void tagsFollowEveryTarget()
    {
        if (!FileTagNames::write(at(QStringLiteral("a.txt")), {QStringLiteral("Red")}))
            QSKIP("This file system keeps no user attributes");
        const QUrl a = QUrl::fromLocalFile(at(QStringLiteral("a.txt")));
        const QUrl b = QUrl::fromLocalFile(at(QStringLiteral("b.txt")));
        m_model->operations().tagsChanged();

        // Names read on a worker reach a later menu when the first one stopped waiting for them.
        QTRY_COMPARE(tagDots(fileItemMenu(*m_model, item(at(QStringLiteral("a.txt"))))), QSet<FinderTag>{FinderTag::red});
        const QList<MenuItem> alone = fileItemMenu(*m_model, item(at(QStringLiteral("a.txt"))));
        QCOMPARE(row(row(alone, QStringLiteral("Tags"))->items, QStringLiteral("Red"))->checked, true);

        m_model->setSelection({a, b});
        QTRY_VERIFY(m_model->operations().tagsOf(b).isEmpty());
        QList<MenuItem> both = fileItemMenu(*m_model, item(at(QStringLiteral("a.txt"))));
        QVERIFY(tagDots(both).isEmpty());
        const MenuItem *red = row(row(both, QStringLiteral("Tags"))->items, QStringLiteral("Red"));
        QVERIFY(!red->checked);
        red->action();
        QTRY_VERIFY(m_model->operations().tagsOf(b).contains(FinderTag::red));
        both = fileItemMenu(*m_model, item(at(QStringLiteral("a.txt"))));
        QVERIFY(row(row(both, QStringLiteral("Tags"))->items, QStringLiteral("Red"))->checked);
    }

    // A disk whose tag reads hang holds a menu up a moment, never as long as the disk: the items
    // of the listing and items just tagged need no read at all, and a hundred others are waited
    // for only briefly.
    void aDiskThatHangsNeverHoldsTheMenu()
    {
        if (!FileTagNames::write(at(QStringLiteral("a.txt")), {QStringLiteral("Red")}))
            QSKIP("This file system keeps no user attributes");
        const QString others = m_dir + QStringLiteral("/others");
        QSet<QUrl> found;
        for (int i = 0; i < 100; ++i) {
            const QString path = others + QStringLiteral("/result %1.txt").arg(i);
            write(path, "x");
            found.insert(QUrl::fromLocalFile(path));
        }
        HostFileSystemFake disk;
        FilesModelServices services(nullptr, &disk);
        FilesModel model(FilesModel::Lister{}, services);
        model.goTo(QUrl::fromLocalFile(m_dir), false);
        QVERIFY(FilesFixtures::waitLoaded(model));
        // Tagged before the disk hangs: the next menu knows what was written. The write is done on
        // its worker a moment before the model hears of it, so the wait is on the model.
        const QUrl b = QUrl::fromLocalFile(at(QStringLiteral("b.txt")));
        model.operations().toggleTag(FinderTag::green, QSet<QUrl>{b});
        QTRY_COMPARE_WITH_TIMEOUT(model.operations().tagsOf(b), QSet<FinderTag>{FinderTag::green}, OrvoTest::kWaitMs);

        {
            const LateRelease release(disk);
            const int reads = disk.tagReads();
            QElapsedTimer shown;
            shown.start();
            QCOMPARE(tagDots(fileItemMenu(model, item(at(QStringLiteral("a.txt"))))), QSet<FinderTag>{FinderTag::red});
            QCOMPARE(tagDots(fileItemMenu(model, item(at(QStringLiteral("b.txt"))))), QSet<FinderTag>{FinderTag::green});
            QCOMPARE(disk.tagReads(), reads);

            // A hundred search results no listing read, all selected.
            model.setSelection(found);
            const QList<MenuItem> menu = fileItemMenu(model, item(others + QStringLiteral("/result 0.txt")));
            QVERIFY(disk.tagReads() > reads);
            QVERIFY2(shown.elapsed() < LateRelease::afterMs / 2, qPrintable(QString::number(shown.elapsed())));
            QVERIFY(!row(row(menu, QStringLiteral("Tags"))->items, QStringLiteral("Red"))->checked);
        }
        // The reads the menu stopped waiting for end before the disk goes.
        QVERIFY(WorkerLanes::lookups().waitForDone(30000));
    }

    // A link whose original lies where the disk hangs holds its menu a moment, never as long as the
    // disk, and leads nowhere from it; opening it or showing its original waits on a worker, and
    // follows once the disk answers.
    void aLinkIntoADiskThatHangsNeverHoldsTheMenu()
    {
        HostFileSystemFake disk;
        FilesModelServices services(nullptr, &disk);
        FilesModel model(FilesModel::Lister{}, services);
        QSignalSpy shown(&model.operations(), &FileOperations::showRequested);
        {
            const LateRelease release(disk);
            QElapsedTimer waited;
            waited.start();
            const QList<MenuItem> menu = fileItemMenu(model, item(at(QStringLiteral("link"))));
            QVERIFY(!row(menu, QStringLiteral("Show Original")));
            model.operations().open(item(at(QStringLiteral("link"))));
            model.operations().showOriginal(QUrl::fromLocalFile(at(QStringLiteral("link"))));
            QVERIFY2(waited.elapsed() < LateRelease::afterMs / 2, qPrintable(QString::number(waited.elapsed())));
            QTRY_VERIFY(disk.heldReads() > 0);
            QCOMPARE(shown.count(), 0);
        }
        const QUrl original = QUrl::fromLocalFile(at(QStringLiteral("a.txt")));
        QTRY_COMPARE(shown.count(), 2);
        for (const QList<QVariant> &show : shown)
            QCOMPARE(show.at(1).toUrl(), original);
        // A busy machine may take longer than the menu waits: the next menu then tells.
        QTRY_VERIFY(row(fileItemMenu(model, item(at(QStringLiteral("link")))), QStringLiteral("Show Original")));
    }

    // Icons of files on a disk that hangs, however many, never keep an item elsewhere from opening.
    void anOpenGoesOnWhileIconReadsAreHeld()
    {
        HeldFolderLooks disk(at(QStringLiteral("Box")));
        FilesModelServices services(nullptr, &disk);
        FilesModel model(FilesModel::Lister{}, services);
        QSignalSpy previewed(&model.operations(), &FileOperations::previewRequested);
        const auto release = qScopeGuard([&disk] { disk.release(); });
        for (int i = 0; i < 8; ++i)
            model.operations().icon(QUrl::fromLocalFile(at(QStringLiteral("Box/%1.png").arg(i))));
        QTRY_COMPARE(disk.held(), WorkerLanes::lookups().maxThreadCount());

        model.operations().open(item(at(QStringLiteral("photo.png"))));
        QTRY_COMPARE(previewed.count(), 1);
    }

    // A surface of its own: its selection decides the targets, its rename and show run first.
    void aHostSurfaceActsOnItsOwn()
    {
        const QUrl note = QUrl::fromLocalFile(AppPaths::desktop().toLocalFile() + QStringLiteral("/note.txt"));
        QStringList ran;
        FileItemMenuHost host;
        host.selection = QSet<QUrl>{note};
        host.rename = [&] { ran << QStringLiteral("rename"); };
        host.show = [&] {
            ran << QStringLiteral("show");
            QVERIFY(!m_model->view().info());
        };
        m_model->setSelection({QUrl::fromLocalFile(at(QStringLiteral("a.txt")))});
        const QList<MenuItem> menu = fileItemMenu(*m_model, item(note.toLocalFile()), host);
        row(menu, QStringLiteral("Get Info"))->action();
        QCOMPARE(m_model->view().info()->url, note);
        row(menu, QStringLiteral("Rename"))->action();
        QCOMPARE(ran, (QStringList{QStringLiteral("show"), QStringLiteral("rename")}));
        QVERIFY(m_model->view().renaming().isEmpty());
    }

    // A name that is not UTF-8 is attached by the bytes the disk has, not by its text.
    void mailAttachesThroughAnArgumentList()
    {
        const QList<QUrl> items{QUrl::fromLocalFile(QStringLiteral("/tmp/-x; rm y")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c")),
                                QUrl::fromLocalFile(HostFs::decodePath(QByteArray("/tmp/caf\xe9.txt")))};
        const auto mail = SharingService::command(QStringLiteral("Mail"), items);
        QVERIFY(mail);
        QCOMPARE(mail->program, QStringLiteral("xdg-email"));
        QCOMPARE(mail->arguments, (QList<QByteArray>{"--attach", "/tmp/-x; rm y", "--attach", "/tmp/b c",
                                                     "--attach", "/tmp/caf\xe9.txt"}));
        QVERIFY(!SharingService::command(QStringLiteral("AirDrop"), items));
        QVERIFY(!SharingService::command(QStringLiteral("Messages"), items));
        QVERIFY(!SharingService::perform(QStringLiteral("AirDrop"), items));
    }

    void detachedToolGetsTheBytesOfAName()
    {
        QTemporaryDir dir;
        const QByteArray made = QFile::encodeName(dir.path()) + "/caf\xe9";
        QVERIFY(HostProcess::startDetached("/usr/bin/touch", {"--", made}));
        QTRY_VERIFY(::access(made.constData(), F_OK) == 0);
        // Qt's file classes would not find the name to remove it.
        ::unlink(made.constData());
        QVERIFY(!HostProcess::startDetached("/nonexistent/tool", {}));
    }
};

ORVO_TEST_MAIN(TestFileItemMenu)
#include "tst_fileitemmenu.moc"
