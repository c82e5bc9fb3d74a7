#pragma once

// Shared by the tests of the update service and of a release made from the build.

#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"

#include "AccountApiFixture.h"
#include "EngineSigning.h"
#include "TryWaits.h"
#include "ZipWriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QThreadPool>

// The update service over the loopback account API, with a signing key of its own, an installed
// program folder of build 100 and hooks that record leaving, quitting and revealing.
struct SoftwareUpdateFixture : AccountApiFixture
{
    EngineSigning::Key key;
    UpdateAlert alert;
    UpdateProgressPanel panel;
    SoftwareUpdate::Setup setup;
    bool leaves = true;
    int quits = 0;
    QStringList revealed;
    std::unique_ptr<SoftwareUpdate> update;

    SoftwareUpdateFixture()
    {
        setup.version = QStringLiteral("27.1");
        setup.build = 100;
        setup.architecture = QSysInfo::buildCpuArchitecture();
        setup.publicKey = key.publicKey();
        setup.updatesDir = dir.filePath("cache/updates");
        setup.stateDir = dir.filePath("state");
        setup.installDir = dir.filePath("apps/OrvoOS");
        setup.lockWaitSeconds = 30;
        // The stand-in for reopening the program: it leaves a mark.
        setup.relaunch = {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("printf '%s' reopened > \"$0\""),
                          dir.filePath("reopened")};
        installed(100, QStringLiteral("27.1"));
    }

    // An ended attempt's folder is removed on a pool thread; that removal ends before the
    // fixture's own folder goes, or the two race over the same files.
    ~SoftwareUpdateFixture()
    {
        update.reset();
        QThreadPool::globalInstance()->waitForDone(OrvoTest::kWaitMs);
    }

    void installed(qint64 build, const QString &version)
    {
        QDir().mkpath(setup.installDir);
        EngineSigning::write(setup.installDir + "/bundle.json", bundle(build, version, setup.architecture));
        EngineSigning::write(setup.installDir + "/program", "old " + QByteArray::number(build));
    }

    // A tool the swap runs, played by a shell script of the test's, found first on the swap's path.
    void standIn(const QString &tool, const QByteArray &script)
    {
        const QString bin = dir.filePath("bin");
        EngineSigning::write(bin + '/' + tool, "#!/bin/sh\n" + script + '\n');
        QFile(bin + '/' + tool).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!setup.environment.value("PATH").startsWith(bin + ':'))
            setup.environment.insert("PATH", bin + ':' + setup.environment.value("PATH"));
    }

    static QByteArray bundle(qint64 build, const QString &version, const QString &architecture)
    {
        return QJsonDocument(QJsonObject{{"build", double(build)}, {"version", version}, {"architecture", architecture}})
            .toJson();
    }

    SoftwareUpdate &make()
    {
        makeAccount();
        setup.leave = [this] { return leaves; };
        setup.quit = [this] { ++quits; };
        setup.reveal = [this](const QString &path) { revealed << path; };
        update = std::make_unique<SoftwareUpdate>(
            SoftwareUpdate::Services{clock, defaults, *account, alert, panel, [] { return QStringLiteral("en"); }},
            setup);
        return *update;
    }

    static QList<ZipEntry> program(qint64 build, const QString &version, const QString &architecture)
    {
        return {{"OrvoOS/", {}, "dir"},
                {"OrvoOS/bundle.json", bundle(build, version, architecture)},
                {"OrvoOS/program", "new " + QByteArray::number(build)}};
    }

    QByteArray archive(qint64 build = 101) const
    {
        return zipArchive(program(build, QStringLiteral("28"), setup.architecture));
    }

    QString archiveUrl() const { return server.url("/api/").toString() + QStringLiteral("updates/archive.zip"); }

    // The feed's record for an archive, signed with the fixture's key; fields may be replaced.
    QJsonObject record(const QByteArray &zip, qint64 build = 101) const
    {
        return {{"available", true},
                {"version", "28"},
                {"build", double(build)},
                {"url", archiveUrl()},
                {"sha256", QString::fromLatin1(QCryptographicHash::hash(zip, QCryptographicHash::Sha256).toHex())},
                {"size", double(zip.size())},
                {"signature", QString::fromLatin1(key.sign(zip).toBase64())}};
    }

    void serve(const QJsonObject &record, const QByteArray &zip)
    {
        server.route("GET", "/api/updates", LoopbackHttpServer::Answer{200, QJsonDocument(record).toJson()});
        server.route("GET", "/api/updates/archive.zip", LoopbackHttpServer::Answer{200, zip});
    }

    bool settled() const
    {
        const auto phase = update->phase();
        return phase != SoftwareUpdate::Phase::checking && phase != SoftwareUpdate::Phase::downloading
            && phase != SoftwareUpdate::Phase::verifying;
    }

    QByteArray installedProgram() const { return EngineSigning::readAll(setup.installDir + "/program"); }
    QStringList attempts() const
    {
        return QDir(setup.updatesDir).entryList({QStringLiteral("attempt-*")}, QDir::Dirs);
    }
};

inline SoftwareUpdate::Release releaseOf(const QJsonObject &record)
{
    return *UpdateRelease::decode(QJsonDocument(record).toJson());
}
