#pragma once

// Small helpers shared by the tests of the files model's changing operations.

#include "FilesFixtures.h"

#include "Model/Files/FilesModel.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace FilesTesting {

inline void write(const QString &path, const QByteArray &content = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

using FilesFixtures::fileUrl;

inline QString inSandbox(const QString &relative)
{
    return FilesModel::sandboxRoot().toLocalFile() + QLatin1Char('/') + relative;
}

// Every change asked for has run, and the listing it started is in.
inline bool settle(FilesModel &model)
{
    return QTest::qWaitFor([&] { return !model.operationsPending() && !model.loading(); }, 10000);
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The pending request, or an empty one.
inline const ConfirmRequest &told()
{
    static const ConfirmRequest none;
    return ConfirmCenter::shared().request() ? *ConfirmCenter::shared().request() : none;
}

// Answers the pending request as its confirm button does.
inline void confirm()
{
    QVERIFY(ConfirmCenter::shared().request());
    ConfirmCenter::shared().answer(true);
}

// A private disk with nothing in it but its standard folders, and no put-back record.
inline void resetSandbox()
{
    // By the disk's own bytes: Qt's file classes can't remove names that are not UTF-8.
    HostFs::remove(FilesModel::sandboxRoot().toLocalFile());
    QFile::remove(FilesModel::trashIndexPath());
    for (const QUrl &folder : FilesModel::importantFolders())
        QDir().mkpath(folder.toLocalFile());
    QDir().mkpath(FilesModel::trashFolder().toLocalFile());
    ConfirmCenter::shared().setRequest(std::nullopt);
}

} // namespace FilesTesting
