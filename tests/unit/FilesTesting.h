#pragma once

// Small helpers shared by the tests of the files model's changing operations.

#include "FilesFixtures.h"
#include "TryWaits.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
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
    return AppPaths::sandboxRoot().toLocalFile() + QLatin1Char('/') + relative;
}

// Every change asked for has run, and the listing it started is in.
inline bool settle(FilesModel &model)
{
    return QTest::qWaitFor([&] { return !model.operations().operationsPending() && !model.loading(); },
                           OrvoTest::kWaitMs);
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The pending request, or an empty one.
inline const ConfirmRequest &told(const ConfirmCenter &center)
{
    static const ConfirmRequest none;
    return center.request() ? *center.request() : none;
}

// Answers the pending request as its confirm button does.
inline void confirm(ConfirmCenter &center)
{
    QVERIFY(center.request());
    center.answer(true);
}

// A private disk with nothing in it but its standard folders, no put-back record and no question.
inline void resetSandbox(ConfirmCenter &center)
{
    // By the disk's own bytes: Qt's file classes can't remove names that are not UTF-8.
    HostFs::remove(AppPaths::sandboxRoot().toLocalFile());
    QFile::remove(AppPaths::trashIndexPath());
    for (const QUrl &folder : FilePlaces::importantFolders())
        QDir().mkpath(folder.toLocalFile());
    QDir().mkpath(AppPaths::trashFolder().toLocalFile());
    center.setRequest(std::nullopt);
}

} // namespace FilesTesting
