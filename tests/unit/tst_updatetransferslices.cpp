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
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <numeric>

// How the main thread hands a downloaded update to the disk: in slices a frame can take, however
// much of the transfer waits for it.
class UpdateTransferSlicesTest : public QObject
{
    Q_OBJECT

    // Every write the archive's file is given, by its length.
    struct UpdateTransferSlicesDisk
    {
        QMutex mutex;
        QList<qint64> writes;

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

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoopbackHttpServer::trustTestCA()); }

    // While the main thread is busy, the whole archive piles up in the transfer; what it then
    // hands over comes a slice per turn, and the archive still arrives whole and stages.
    void aPiledUpTransferIsHandedOverInSlices()
    {
        QTemporaryDir dir;
        ManualClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        SessionStoreFake store;
        QNetworkAccessManager network;
        LoopbackHttpServer server(LoopbackHttpServer::Scheme::https);
        EngineSigning::Key key;
        CalderwickID account({clock, defaults, store, network, server.url("/api/"), QUrl(QStringLiteral("https://site.test/")),
                              [] { return QStringLiteral("en"); }});
        UpdateAlert alert;
        UpdateProgressPanel panel;
        UpdateTransferSlicesDisk disk;
        SoftwareUpdate::Setup setup;
        setup.version = QStringLiteral("27.1");
        setup.build = 100;
        setup.architecture = QSysInfo::buildCpuArchitecture();
        setup.publicKey = key.publicKey();
        setup.updatesDir = dir.filePath("cache/updates");
        setup.stateDir = dir.filePath("state");
        setup.installDir = dir.filePath("apps/OrvoOS");
        setup.openArchive = [&disk](const QString &path) -> std::unique_ptr<QIODevice> {
            auto file = std::make_unique<UpdateTransferSlicesDisk::File>(disk, path);
            if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
                return nullptr;
            return file;
        };

        QByteArray noise(3 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(9).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        const QByteArray bundle = QJsonDocument(QJsonObject{{"build", 101}, {"version", "28"},
                                                            {"architecture", setup.architecture}})
                                      .toJson();
        const QByteArray zip
            = zipArchive({{"OrvoOS/", {}, "dir"}, {"OrvoOS/bundle.json", bundle}, {"OrvoOS/noise", noise}});
        const QJsonObject record{
            {"available", true},
            {"version", "28"},
            {"build", 101},
            {"url", server.url("/api/").toString() + QStringLiteral("updates/archive.zip")},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())},
            {"size", double(zip.size())},
            {"signature", QString::fromLatin1(key.sign(zip).toBase64())}};
        server.route("GET", "/api/updates/archive.zip", LoopbackHttpServer::Answer{200, zip});

        SoftwareUpdate update({clock, defaults, account, network, alert, panel, [] { return QStringLiteral("en"); }},
                              setup);
        update.download(*UpdateRelease::decode(QJsonDocument(record).toJson()), false);
        QTRY_COMPARE(server.requestsTo("GET", "/api/updates/archive.zip").size(), 1);
        // The main thread busy elsewhere, as a long frame would hold it, while the transfer runs.
        QThread::msleep(500);
        QTRY_COMPARE(update.phase(), SoftwareUpdate::Phase::available);
        QCOMPARE(EngineSigning::readAll(update.staged() + "/noise"), noise);
        QMutexLocker lock(&disk.mutex);
        QCOMPARE(std::accumulate(disk.writes.cbegin(), disk.writes.cend(), qint64(0)), qint64(zip.size()));
        QVERIFY2(*std::max_element(disk.writes.cbegin(), disk.writes.cend()) <= SoftwareUpdate::kArchiveSliceBytes,
                 qPrintable(QString::number(*std::max_element(disk.writes.cbegin(), disk.writes.cend()))));
    }
};

ORVO_TEST_MAIN(UpdateTransferSlicesTest)
#include "tst_updatetransferslices.moc"
