#include "Model/Account/CalderwickID.h"
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Platform/UserDefaults.h"

#include "EngineSigning.h"
#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "SessionStoreFake.h"
#include "TestMain.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <numeric>

// Everything the archive's file is given, write by write.
struct UpdateTransferSlicesDisk
{
    QMutex mutex;
    QList<qint64> writes;

    qint64 written()
    {
        QMutexLocker lock(&mutex);
        return std::accumulate(writes.cbegin(), writes.cend(), qint64(0));
    }

    class File : public QFile
    {
    public:
        File(UpdateTransferSlicesDisk &disk, const QString &path)
            : QFile(path)
            , m_disk(disk)
        {
        }

    protected:
        qint64 writeData(const char *data, qint64 length) override
        {
            QMutexLocker lock(&m_disk.mutex);
            m_disk.writes.append(length);
            return QFile::writeData(data, length);
        }

    private:
        UpdateTransferSlicesDisk &m_disk;
    };
};

// An update of a 3 MB program, signed and offered over the loopback API, written through the disk
// above.
struct UpdateTransferSlicesFixture
{
    QTemporaryDir dir;
    ManualClock clock;
    UserDefaults defaults{dir.filePath("defaults.json"), clock};
    SessionStoreFake store;
    QNetworkAccessManager network;
    LoopbackHttpServer server{LoopbackHttpServer::Scheme::https};
    EngineSigning::Key key;
    CalderwickID account{{clock, defaults, store, network, server.url("/api/"), QUrl(QStringLiteral("https://site.test/")),
                          [] { return QStringLiteral("en"); }}};
    UpdateAlert alert;
    UpdateProgressPanel panel;
    UpdateTransferSlicesDisk disk;
    QByteArray noise;
    QByteArray zip;
    std::unique_ptr<SoftwareUpdate> update;

    UpdateTransferSlicesFixture()
    {
        SoftwareUpdate::Setup setup;
        setup.version = QStringLiteral("27.1");
        setup.build = 100;
        setup.architecture = QSysInfo::buildCpuArchitecture();
        setup.publicKey = key.publicKey();
        setup.updatesDir = dir.filePath("cache/updates");
        setup.stateDir = dir.filePath("state");
        setup.installDir = dir.filePath("apps/OrvoOS");
        setup.openArchive = [this](const QString &path) -> std::unique_ptr<QIODevice> {
            auto file = std::make_unique<UpdateTransferSlicesDisk::File>(disk, path);
            if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return nullptr;
            return file;
        };
        noise = QByteArray(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(9).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QByteArray bundle = QJsonDocument(QJsonObject{{"build", 101}, {"version", "28"},
                                                            {"architecture", setup.architecture}})
                                      .toJson();
        zip = zipArchive({{"OrvoOS/", {}, "dir"}, {"OrvoOS/bundle.json", bundle}, {"OrvoOS/noise", noise}});
        server.route("GET", "/api/updates/archive.zip", LoopbackHttpServer::Answer{200, zip});
        update = std::make_unique<SoftwareUpdate>(
            SoftwareUpdate::Services{clock, defaults, account, alert, panel, [] { return QStringLiteral("en"); }}, setup);
    }

    // An ended attempt's folder is removed on a pool thread; that removal ends before the
    // fixture's own folder goes, or the two race over the same files.
    ~UpdateTransferSlicesFixture()
    {
        update.reset();
        QThreadPool::globalInstance()->waitForDone(OrvoTest::kWaitMs);
    }

    UpdateRelease release() const
    {
        const QJsonObject record{
            {"available", true},
            {"version", "28"},
            {"build", 101},
            {"url", server.url("/api/").toString() + QStringLiteral("updates/archive.zip")},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())},
            {"size", double(zip.size())},
            {"signature", QString::fromLatin1(key.sign(zip).toBase64())}};
        return *UpdateRelease::decode(QJsonDocument(record).toJson());
    }

    // Holds the main thread, never turning its event loop, until the whole archive is on the disk
    // or 20 s have passed.
    void holdUntilWritten()
    {
        QDeadlineTimer deadline(20000);
        while (disk.written() < zip.size() && !deadline.hasExpired())
            QThread::msleep(10);
    }
};

// How a downloaded update reaches the disk: in slices, off the main thread.
class UpdateTransferSlicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    // However much of the transfer waits while the main thread is busy, the disk is handed it a
    // slice at a time, and the archive arrives whole and stages.
    void aPiledUpTransferIsHandedOverInSlices()
    {
        UpdateTransferSlicesFixture f;
        f.update->download(f.release(), false);
        QTRY_COMPARE(f.server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        // The main thread busy elsewhere, as a long frame would hold it, while the transfer runs.
        QThread::msleep(500);
        QTRY_COMPARE(f.update->phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(EngineSigning::readAll(f.update->staged() + "/noise"), f.noise);
        QCOMPARE(f.disk.written(), qint64(f.zip.size()));
        QMutexLocker lock(&f.disk.mutex);
        QVERIFY2(*std::max_element(f.disk.writes.cbegin(), f.disk.writes.cend()) <= UpdateTransfer::kSliceBytes,
                 qPrintable(QString::number(*std::max_element(f.disk.writes.cbegin(), f.disk.writes.cend()))));
    }

    // The transfer asks nothing of the main thread: while it never returns to its event loop, the
    // whole archive still reaches the disk, and staging follows once it does.
    void theArchiveArrivesWhileTheMainThreadIsHeld()
    {
        UpdateTransferSlicesFixture f;
        f.update->download(f.release(), false);
        f.holdUntilWritten();
        QCOMPARE(f.disk.written(), qint64(f.zip.size()));
        QTRY_COMPARE(f.update->phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(EngineSigning::readAll(f.update->staged() + "/noise"), f.noise);
    }

    // A Cancel after the transfer ended, before the main thread heard of it, still cancels:
    // nothing is verified or staged.
    void aCancelAfterTheTransferEndedStillCancels()
    {
        UpdateTransferSlicesFixture f;
        f.update->download(f.release(), false);
        f.holdUntilWritten();
        // The file's closing and the end's notice follow the last write on the transfer's thread.
        QThread::msleep(200);
        f.update->cancelDownload();
        QTRY_COMPARE(f.update->phase(), SoftwareUpdate::Phase::available);
        QVERIFY(f.update->staged().isEmpty());
    }
};

ORVO_TEST_MAIN(UpdateTransferSlicesTest)
#include "tst_updatetransferslices.moc"
