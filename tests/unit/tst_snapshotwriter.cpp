#include "Model/Music/Library/SnapshotWriter.h"

#include "TestMain.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

// The writer of whole state files behind the music caches and the playlists.
class SnapshotWriterTest : public QObject
{
    Q_OBJECT

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // A snapshot is encoded on the writer's thread, so one that encodes long holds up nobody who
    // posts (under a lock, as the caches do); of the snapshots posted meanwhile only the newest is
    // encoded and written.
    void encodesOnTheWritersThreadTheNewestOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("state.json"));
        SnapshotWriter writer(path);
        QSemaphore encoding;
        QSemaphore finish;
        std::atomic<QThread *> encodedOn = nullptr;
        writer.post([&] {
            encodedOn = QThread::currentThread();
            encoding.release();
            // Bounded, so an encoding run by the poster fails the test instead of hanging it.
            finish.tryAcquire(1, 30000);
            return QByteArray("first");
        });
        QVERIFY(encoding.tryAcquire(1, 30000));
        QVERIFY(encodedOn != QThread::currentThread());

        std::atomic_int encodes = 0;
        for (int i = 1; i <= 3; ++i) {
            writer.post([&encodes, i] {
                ++encodes;
                return QByteArray::number(i);
            });
        }
        finish.release();
        writer.waitForWrites();
        QCOMPARE(encodes.load(), 1);
        QCOMPARE(contents(path), QByteArray("3"));
    }
};

ORVO_TEST_MAIN(SnapshotWriterTest)
#include "tst_snapshotwriter.moc"
