#include "TestMain.h"

#include "FilesTesting.h"
#include "ManualClock.h"

#include "Model/Music/SoundFX.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/HostFs.h"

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

bool playing(const QString &sound)
{
    const AudioPlayer *player = SoundFX::shared().player(sound);
    return player && player->isPlaying();
}

QString hostTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash";
}

QString trashed(const QString &name)
{
    return FilesModel::trashFolder().toLocalFile() + "/" + name;
}

QByteArray indexFile()
{
    QFile file(FilesModel::trashIndexPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFilesTrash : public QObject
{
    Q_OBJECT

    // Time stands still, so a sound once started is still playing when a test looks.
    std::unique_ptr<ManualClock> m_clock;
    QTemporaryDir m_host;

private Q_SLOTS:
    void initTestCase()
    {
        AudioOutput::setFactory([] { return std::make_unique<NullAudioOutput>(); });
        qunsetenv("ORVO_MUTE");
        m_clock = std::make_unique<ManualClock>();
    }

    void init()
    {
        resetSandbox();
        QDir(hostTrash()).removeRecursively();
        SoundFX::shared().stop(kTrashSound);
        SoundFX::shared().stop(kEmptySound);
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
        FilesModel model(FilesModel::Lister{});
        QVERIFY(settle(model));
        model.setSelection(QSet<QUrl>(urls.begin(), urls.end()) + QSet<QUrl>{other});
        QSignalSpy counted(&model, &FilesModel::trashCountChanged);

        model.requestTrash(urls);
        if (!title.isEmpty()) {
            QVERIFY(!model.operationsPending());
            QCOMPARE(told().title, title);
            QCOMPARE(told().message, message);
            QCOMPARE(told().confirm, QString("Move to Trash"));
            QCOMPARE(told().icon, QString("trash"));
            QVERIFY(told().cancellable && !told().secondTitle);
            confirm();
        } else {
            QVERIFY(!ConfirmCenter::shared().request());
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
        QVERIFY(playing(kTrashSound));
        QJsonObject record;
        for (auto it = origins.begin(); it != origins.end(); ++it)
            record.insert(it.key(), *it);
        QCOMPARE(indexFile(), QJsonDocument(record).toJson(QJsonDocument::Compact));
    }

    void nothingToTrashDoesNothing()
    {
        FilesModel model(FilesModel::Lister{});
        QVERIFY(settle(model));
        model.requestTrash({FilesModel::trashFolder(), FilesModel::documents(), fileUrl("/usr"),
            fileUrl(inSandbox("Documents/missing.txt")), FileItem::appAddress(AppID::music)});
        QVERIFY(!ConfirmCenter::shared().request());
        QVERIFY(!model.operationsPending());
        QVERIFY(!playing(kTrashSound));
    }

    void namesakesKeepTheirOwnWayBack()
    {
        const QString documentsNotes = inSandbox("Documents/Notes.txt");
        const QString projectNotes = inSandbox("Projects/Notes.txt");
        write(documentsNotes, "from documents");
        write(projectNotes, "from projects");
        FilesModel model(FilesModel::Lister{});
        model.trash({fileUrl(documentsNotes), fileUrl(projectNotes)});
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList({"Notes 2.txt", "Notes.txt"}));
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
            QFile file(FilesModel::trashIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QString path = origin.startsWith('~') ? FilesModel::sandboxRoot().toLocalFile() + origin.mid(1) : origin;
            file.write(QJsonDocument(QJsonObject{{"x.txt", path}}).toJson());
        }
        FilesModel model(FilesModel::Lister{});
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
        FilesModel model(FilesModel::Lister{});
        model.trash({fileUrl(inSandbox("Documents/Notes.txt")), fileUrl(inSandbox("Documents/Keep.txt"))});
        QVERIFY(settle(model));
        SoundFX::shared().stop(kTrashSound);

        // Move to Trash on Trash items asks to delete them, and only them.
        model.requestTrash({fileUrl(inSandbox("Documents")), fileUrl(trashed("Notes.txt"))});
        QCOMPARE(told().title, QString("Delete “Notes.txt” immediately?"));
        QCOMPARE(told().message, QString("You can't undo this action."));
        QCOMPARE(told().confirm, QString("Delete"));
        QCOMPARE(told().icon, QString("trash.slash"));
        QVERIFY(told().cancellable);
        model.requestDelete({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt")), fileUrl(inSandbox("Documents"))});
        QCOMPARE(told().title, QString("Delete 2 items immediately?"));

        model.requestDelete({fileUrl(trashed("Notes.txt"))});
        model.setSelection({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Keep.txt"))});
        confirm();
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList{"Keep.txt"});
        QCOMPARE(model.trashOrigins().keys(), QStringList{"Keep.txt"});
        QCOMPARE(model.selection(), QSet<QUrl>{fileUrl(trashed("Keep.txt"))});
        QCOMPARE(model.trashCount(), 1);
        QVERIFY(!playing(kTrashSound) && !playing(kEmptySound));

        ConfirmCenter::shared().setRequest(std::nullopt);
        model.requestDelete({fileUrl(inSandbox("Documents/Other.txt"))});
        QVERIFY(!ConfirmCenter::shared().request());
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
            QFile file(FilesModel::trashIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"a.txt":"/somewhere/a.txt","elsewhere.txt":"/x/elsewhere.txt"})");
        }
        FilesModel model(FilesModel::Lister{});
        model.requestEmptyTrash();
        QVERIFY(settle(model));
        if (title.isEmpty()) {
            QVERIFY(!ConfirmCenter::shared().request());
            QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), contents);
            return;
        }
        QCOMPARE(told().title, title);
        QCOMPARE(told().message, QString("You can't undo this action."));
        QCOMPARE(told().confirm, QString("Empty Trash"));
        QCOMPARE(told().icon, QString("trash"));
        confirm();
        QVERIFY(settle(model));
        QVERIFY(entries(FilesModel::trashFolder().toLocalFile()).isEmpty());
        QCOMPARE(model.trashCount(), 0);
        QCOMPARE(model.trashOrigins().keys(), QStringList{"elsewhere.txt"});
        QVERIFY(playing(kEmptySound));
        QVERIFY(!playing(kTrashSound));
    }

    // A name that is not UTF-8 beside the name it reads like: each has its own address, and the
    // one asked for is the one that moves; the Trash empties of such names too.
    void namesThatAreNotUtf8ActOnTheRightFile()
    {
        const QByteArray documents = QFile::encodeName(FilesModel::documents().toLocalFile());
        const QByteArray trash = QFile::encodeName(FilesModel::trashFolder().toLocalFile());
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xff.txt", "stray"));
        QVERIFY(FilesFixtures::writeRaw(documents + "/bad\xef\xbf\xbd.txt", "real"));
        QVERIFY(FilesFixtures::writeRaw(trash + "/junk\xfe.bin", "junk"));
        FilesModel model(FilesModel::Lister{});
        model.goTo(FilesModel::documents());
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
        confirm();
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.trashCount(), 0);
    }

    void aDeepTreeGoesToTheTrashAndIsErased()
    {
        const QString deep = inSandbox("Projects/Deep");
        QDir().mkpath(inSandbox("Projects"));
        QVERIFY(FilesFixtures::makeChain(deep, 5000, "deep"));
        FilesModel model(FilesModel::Lister{});
        model.trash({fileUrl(deep)});
        QVERIFY(settle(model));
        QCOMPARE(FilesFixtures::readChain(trashed("Deep")), std::make_optional(std::make_pair(5000, QByteArray("deep"))));
        model.requestEmptyTrash();
        QVERIFY(settle(model));
        confirm();
        // Thousands of folders, each removed on its own: slow on some disks.
        QVERIFY(QTest::qWaitFor([&] { return !model.operationsPending(); }, 120000));
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList{});
        QCOMPARE(model.trashCount(), 0);
    }

    // NFS and many FUSE file systems have no no-replace rename: trashing and putting back still work.
    void trashAndPutBackWithoutNoReplaceRenames()
    {
        HostFs::setNoReplaceRenames(false);
        const auto restore = qScopeGuard([] { HostFs::setNoReplaceRenames(true); });
        write(inSandbox("Notes.txt"), "notes");
        write(inSandbox("Projects/Inner/a.txt"), "a");
        FilesModel model(FilesModel::Lister{});
        model.trash({fileUrl(inSandbox("Notes.txt")), fileUrl(inSandbox("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList({"Notes.txt", "Projects"}));
        write(inSandbox("Notes.txt"), "newer notes");
        model.putBack({fileUrl(trashed("Notes.txt")), fileUrl(trashed("Projects"))});
        QVERIFY(settle(model));
        QCOMPARE(entries(FilesModel::trashFolder().toLocalFile()), QStringList{});
        QVERIFY(QFileInfo::exists(inSandbox("Projects/Inner/a.txt")));
        QCOMPARE(QFile(inSandbox("Notes.txt")).size(), qint64(11));
        QCOMPARE(QFile(inSandbox("Notes 2.txt")).size(), qint64(5));
    }

    void aDamagedRecordIsReplacedByTheNextSave()
    {
        QDir().mkpath(QFileInfo(FilesModel::trashIndexPath()).path());
        QFile file(FilesModel::trashIndexPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"a.txt": "/x/a.txt", )");
        file.close();
        write(inSandbox("Notes.txt"));
        FilesModel model(FilesModel::Lister{});
        QVERIFY(model.trashOrigins().isEmpty());
        model.trash({fileUrl(inSandbox("Notes.txt"))});
        QVERIFY(settle(model));
        QCOMPARE(indexFile(), "{\"Notes.txt\":\"" + inSandbox("Notes.txt").toUtf8() + "\"}");
    }
};

ORVO_TEST_MAIN(TestFilesTrash)
#include "tst_filestrash.moc"
