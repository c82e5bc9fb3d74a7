#include "TestMain.h"

#include "FilesTesting.h"

#include "Platform/HostFs.h"
#include "Platform/AppPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace FilesTesting;

namespace {

const QString kTrashSound = QStringLiteral("trash.m4a");
const QString kEmptySound = QStringLiteral("empty-trash.m4a");

// Whether the model asked for the sound.
bool played(const QSignalSpy &sounds, const QString &sound)
{
    return std::any_of(sounds.begin(), sounds.end(), [&](const QList<QVariant> &call) { return call.at(0) == sound; });
}

QString hostTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}

QString trashed(const QString &name)
{
    return AppPaths::trashFolder().toLocalFile() + "/" + name;
}

QByteArray indexFile()
{
    QFile file(AppPaths::trashIndexPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFilesTrash : public QObject
{
    Q_OBJECT

    FilesFixtures::Services m_services;
    QTemporaryDir m_host;

private Q_SLOTS:
    void init()
    {
        resetSandbox(m_services.confirm);
        QDir(hostTrash()).removeRecursively();
    }

    // Which throws ask first, and how; every one ends with the items in the right Trash.
    void trashing_data()
    {
        QTest::addColumn<QStringList>("items"); // "@" marks an item on the host's disk
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("one in Documents") << QStringList{"Documents/Notes.txt"} << "Move “Notes.txt” to the Trash?"
                                          << "It's in Documents, one of OrvoOS's important folders. You can put it back later.";
        QTest::newRow("deep below Pictures, first")
            << QStringList{"Pictures/Trip/a.png", "Projects/b.txt"} << "Move 2 items to the Trash?"
            << "They're in Trip, one of OrvoOS's important folders. You can put them back later.";
        QTest::newRow("one below an important folder, not first")
            << QStringList{"Projects/a.txt", "Music/b.mp3"} << "Move 2 items to the Trash?"
            << "They're in Projects, one of OrvoOS's important folders. You can put them back later.";
        QTest::newRow("at the root") << QStringList{"Notes.txt"} << "" << "";
        QTest::newRow("in a folder of the user") << QStringList{"Projects/Notes.txt", "Projects/Old"} << "" << "";
        QTest::newRow("one on the host") << QStringList{"@Notes.txt"} << "Move “Notes.txt” to the Trash?"
                                         << "It's on your computer and will go to your computer's Trash. You can put it back from there.";
        QTest::newRow("two on the host")
            << QStringList{"@a.txt", "@b.txt"} << "Move 2 items to the Trash?"
            << "They're on your computer and will go to your computer's Trash. You can put them back from there.";
    }

    void trashing()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QList<QUrl> urls;
        for (const QString &item : items) {
            const QString path = item.startsWith('@') ? m_host.path() + "/" + item.mid(1) : inSandbox(item);
            write(path, item.toUtf8());
            urls.append(fileUrl(path));
        }
        const QUrl other = fileUrl(inSandbox("Documents/Other.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model, &FilesModel::soundRequested);
        QVERIFY(settle(model));
        model.setSelection(QSet<QUrl>(urls.begin(), urls.end()) + QSet<QUrl>{other});
        QSignalSpy counted(&model, &FilesModel::trashCountChanged);

        model.requestTrash(urls);
        if (!title.isEmpty()) {
            QVERIFY(!model.operationsPending());
            QCOMPARE(told(m_services.confirm).title, title);
            QCOMPARE(told(m_services.confirm).message, message);
            QCOMPARE(told(m_services.confirm).confirm, QString("Move to Trash"));
            QCOMPARE(told(m_services.confirm).icon, QString("trash"));
            QVERIFY(told(m_services.confirm).cancellable && !told(m_services.confirm).secondTitle);
            confirm(m_services.confirm);
        } else {
            QVERIFY(!m_services.confirm.request());
        }
        QVERIFY(settle(model));

        QHash<QString, QString> origins;
        for (const QUrl &url : urls) {
            const QString path = url.toLocalFile();
            const QString name = url.fileName();
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            if (path.startsWith(m_host.path())) {
                QVERIFY(QFileInfo::exists(hostTrash() + "/files/" + name));
            } else {
                QVERIFY(QFileInfo::exists(trashed(name)));
                origins.insert(name, path);
            }
        }
        QCOMPARE(model.trashOrigins(), origins);
        QCOMPARE(model.trashCount(), origins.size());
        QCOMPARE(counted.count(), origins.isEmpty() ? 0 : 1);
        QCOMPARE(model.selection(), QSet<QUrl>{other});
        QVERIFY(played(sounds, kTrashSound));
        QJsonObject record;
        for (auto it = origins.begin(); it != origins.end(); ++it)
            record.insert(it.key(), *it);
        QCOMPARE(indexFile(), QJsonDocument(record).toJson(QJsonDocument::Compact));
    }

    void nothingToTrashDoesNothing()
    {
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model, &FilesModel::soundRequested);
        QVERIFY(settle(model));
        model.requestTrash({AppPaths::trashFolder(), AppPaths::documents(), fileUrl("/usr"),
            fileUrl(inSandbox("Documents/missing.txt")), FileItem::appAddress(AppID::music)});
        QVERIFY(!m_services.confirm.request());
        QVERIFY(!model.operationsPending());
        QVERIFY(!played(sounds, kTrashSound));
    }

    void namesakesKeepTheirOwnWayBack()
    {
        const QString documentsNotes = inSandbox("Documents/Notes.txt");
        const QString projectNotes = inSandbox("Projects/Notes.txt");
        write(documentsNotes, "from documents");
        write(projectNotes, "from projects");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.trash({fileUrl(documentsNotes), fileUrl(projectNotes)});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({"Notes 2.txt", "Notes.txt"}));
        QCOMPARE(model.trashOrigins(),
            (QHash<QString, QString>{{"Notes.txt", documentsNotes}, {"Notes 2.txt", projectNotes}}));
        QCOMPARE(model.trashCount(), 2);

        // Back to its own folder under its former name; beside a namesake that took its place,
        // under a free one.
        model.putBack({fileUrl(trashed("Notes 2.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(QFile(projectNotes).size(), qint64(13));
        write(documentsNotes, "newer");
        model.setSelection({fileUrl(documentsNotes)});
        model.putBack({fileUrl(trashed("Notes.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(QFile(inSandbox("Documents/Notes 2.txt")).size(), qint64(14));
        QVERIFY(model.trashOrigins().isEmpty());
        QCOMPARE(model.trashCount(), 0);
        QVERIFY(model.selection().isEmpty());
        QCOMPARE(indexFile(), QByteArray("{}"));
    }

    void puttingBack_data()
    {
        QTest::addColumn<QString>("origin"); // "~" stands for the private disk's root
        QTest::addColumn<QString>("destination");
        QTest::newRow("its folder was deleted") << "~/Projects/Sub/x.txt" << "Projects/Sub/x.txt";
        QTest::newRow("no record") << "" << "Documents/x.txt";
        QTest::newRow("recorded on the host") << "/etc/x.txt" << "Documents/x.txt";
        QTest::newRow("climbing out of the disk") << "~/../x.txt" << "Documents/x.txt";
        QTest::newRow("relative") << "Projects/x.txt" << "Documents/x.txt";
    }

    void puttingBack()
    {
        QFETCH(QString, origin);
        QFETCH(QString, destination);
        write(trashed("x.txt"), "x");
        if (!origin.isEmpty()) {
            QFile file(AppPaths::trashIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QString path = origin.startsWith('~') ? AppPaths::sandboxRoot().toLocalFile() + origin.mid(1) : origin;
            file.write(QJsonDocument(QJsonObject{{"x.txt", path}}).toJson());
        }
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(settle(model));
        QCOMPARE(model.trashCount(), 1);
        model.putBack({fileUrl(trashed("x.txt")), fileUrl(inSandbox("Documents"))});
        QVERIFY(settle(model));
        QVERIFY(QFileInfo::exists(inSandbox(destination)));
        QVERIFY(!QFileInfo::exists("/etc/x.txt"));
        QVERIFY(model.trashOrigins().isEmpty());
        QCOMPARE(model.trashCount(), 0);
    }

    void deletingFromTheTrash()
    {
        write(inSandbox("Documents/Notes.txt"));
        write(inSandbox("Documents/Keep.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.trash({fileUrl(inSandbox("Documents/Notes.txt")), fileUrl(inSandbox("Documents/Keep.txt"))});
        QVERIFY(settle(model));
        QSignalSpy sounds(&model, &FilesModel::soundRequested);

        // Move to Trash on Trash items asks to delete them, and only them.
        model.requestTrash({fileUrl(inSandbox("Documents")), fileUrl(trashed("Notes.txt"))});
        QCOMPARE(told(m_services.confirm).title, QString("Delete “Notes.txt” immediately?"));
        QCOMPARE(told(m_services.confirm).message, QString("You can't undo this action."));
        QCOMPARE(told(m_services.confirm).confirm, QString("Delete"));
        QCOMPARE(told(m_services.confirm).icon, QString("trash.slash"));
        QVERIFY(told(m_services.confirm).cancellable);
        model.requestDelete({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt")), fileUrl(inSandbox("Documents"))});
        QCOMPARE(told(m_services.confirm).title, QString("Delete 2 items immediately?"));

        model.requestDelete({fileUrl(trashed("Notes.txt"))});
        model.setSelection({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt"))});
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{"Keep.txt"});
        QCOMPARE(model.trashOrigins().keys(), QStringList{"Keep.txt"});
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(trashed("Keep.txt"))});
        QCOMPARE(model.trashCount(), 1);
        QVERIFY(sounds.isEmpty());

        m_services.confirm.setRequest(std::nullopt);
        model.requestDelete({fileUrl(inSandbox("Documents/Other.txt"))});
        QVERIFY(!m_services.confirm.request());
    }

    void emptyingTheTrash_data()
    {
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QString>("title");
        QTest::newRow("hidden only") << QStringList{".DS_Store"} << "";
        QTest::newRow("one") << QStringList{"a.txt", ".hidden"} << "Permanently erase the item in the Trash?";
        QTest::newRow("three") << QStringList{"a.txt", "b", "Folder/c.txt", ".hidden"}
                               << "Permanently erase the 3 items in the Trash?";
    }

    void emptyingTheTrash()
    {
        QFETCH(QStringList, contents);
        QFETCH(QString, title);
        for (const QString &entry : contents)
            write(trashed(entry));
        {
            QFile file(AppPaths::trashIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"a.txt":"/somewhere/a.txt","elsewhere.txt":"/x/elsewhere.txt"})");
        }
        FilesModel model(FilesModel::Lister{}, m_services);
        QSignalSpy sounds(&model, &FilesModel::soundRequested);
        model.requestEmptyTrash();
        QVERIFY(settle(model));
        if (title.isEmpty()) {
            QVERIFY(!m_services.confirm.request());
            QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), contents);
            return;
        }
        QCOMPARE(told(m_services.confirm).title, title);
        QCOMPARE(told(m_services.confirm).message, QString("You can't undo this action."));
        QCOMPARE(told(m_services.confirm).confirm, QString("Empty Trash"));
        QCOMPARE(told(m_services.confirm).icon, QString("trash"));
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QVERIFY(entries(AppPaths::trashFolder().toLocalFile()).isEmpty());
        QCOMPARE(model.trashCount(), 0);
        QCOMPARE(model.trashOrigins().keys(), QStringList{"elsewhere.txt"});
        QVERIFY(played(sounds, kEmptySound));
        QVERIFY(!played(sounds, kTrashSound));
    }

    // A name that is not UTF-8 beside the name it reads like: each has its own address, and the
    // one asked for is the one that moves; the Trash empties of such names too.
    void namesThatAreNotUtf8ActOnTheRightFile()
    {
        const QByteArray documents = QFile::encodeName(AppPaths::documents().toLocalFile());
        const QByteArray trash = QFile::encodeName(AppPaths::trashFolder().toLocalFile());
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xff.txt", "stray"));
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xef\xbf\xbd.txt", "real"));
        QVERIFY(FilesFixtures::writeRaw(trash + "/junk\xfe.bin", "junk"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.goTo(AppPaths::documents());
        QVERIFY(settle(model));
        QCOMPARE(model.trashCount(), 1);
        QCOMPARE(model.items().size(), 2);
        QUrl stray;
        for (const FileItem &item : model.items()) {
            QCOMPARE(item.name, QString("bad\uFFFD.txt"));
            if (HostFs::encodePath(item.url.toLocalFile()) == documents + "/bad\xff.txt")
                stray = item.url;
        }
        QVERIFY(!stray.isEmpty());

        model.trash({stray});
        QVERIFY(settle(model));
        QVERIFY(FilesFixtures::existsRaw(trash + "/bad\xff.txt"));
        QVERIFY(!FilesFixtures::existsRaw(documents + "/bad\xff.txt"));
        QVERIFY(FilesFixtures::existsRaw(documents + "/bad\xef\xbf\xbd.txt"));
        QCOMPARE(model.trashCount(), 2);

        model.requestEmptyTrash();
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.trashCount(), 0);
    }

    void aDeepTreeGoesToTheTrashAndIsErased()
    {
        const QString deep = inSandbox("Projects/Deep");
        QDir().mkpath(inSandbox("Projects"));
        QVERIFY(FilesFixtures::makeChain(deep, 5000, "deep"));
        FilesModel model(FilesModel::Lister{}, m_services);
        model.trash({fileUrl(deep)});
        QVERIFY(settle(model));
        QCOMPARE(FilesFixtures::readChain(trashed("Deep")), std::make_optional(std::make_pair(5000, QByteArray("deep"))));
        model.requestEmptyTrash();
        QVERIFY(settle(model));
        confirm(m_services.confirm);
        // Thousands of folders, each removed on its own: slow on some disks.
        QVERIFY(QTest::qWaitFor([&] { return !model.operationsPending(); }, 120000));
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.trashCount(), 0);
    }

    // NFS and many FUSE file systems have no no-replace rename: trashing and putting back still work.
    void trashAndPutBackWithoutNoReplaceRenames()
    {
        HostFs::setNoReplaceRenames(false);
        const auto restore = qScopeGuard([] { HostFs::setNoReplaceRenames(true); });
        write(inSandbox("Notes.txt"), "notes");
        write(inSandbox("Projects/Inner/a.txt"), "a");
        FilesModel model(FilesModel::Lister{}, m_services);
        model.trash({fileUrl(inSandbox("Notes.txt")), fileUrl(inSandbox("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList({"Notes.txt", "Projects"}));
        write(inSandbox("Notes.txt"), "newer notes");
        model.putBack({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(AppPaths::trashFolder().toLocalFile()), QStringList{});
        QVERIFY(QFileInfo::exists(inSandbox("Projects/Inner/a.txt")));
        QCOMPARE(QFile(inSandbox("Notes.txt")).size(), qint64(11));
        QCOMPARE(QFile(inSandbox("Notes 2.txt")).size(), qint64(5));
    }

    void aDamagedRecordIsReplacedByTheNextSave()
    {
        QDir().mkpath(QFileInfo(AppPaths::trashIndexPath()).path());
        QFile file(AppPaths::trashIndexPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"a.txt": "/x/a.txt", )");
        file.close();
        write(inSandbox("Notes.txt"));
        FilesModel model(FilesModel::Lister{}, m_services);
        QVERIFY(model.trashOrigins().isEmpty());
        model.trash({fileUrl(inSandbox("Notes.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(indexFile(), "{\"Notes.txt\":\"" + inSandbox("Notes.txt").toUtf8() + "\"}");
    }
};

ORVO_TEST_MAIN(TestFilesTrash)
#include "tst_filestrash.moc"
