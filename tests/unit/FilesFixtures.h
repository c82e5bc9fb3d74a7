#pragma once

// Small helpers shared by the tests of the files model's listing, tags and search.

#include "Core/Clock/Clock.h"
#include "Model/Files/FilesModel.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace FilesFixtures {

// What the files models of a test are handed, one set per test object: the clock given (the
// system's without one), a defaults file of its own, the tag list and the confirm centre.
struct Services
{
    explicit Services(Clock *given = nullptr)
        : clock(given ? *given : systemClock)
        , defaults(dir.filePath(QStringLiteral("defaults.json")), clock)
        , tags(defaults)
    {
    }

    operator FilesModel::Services() { return {clock, defaults, tags, confirm}; }

    QTemporaryDir dir;
    SystemClock systemClock;
    Clock &clock;
    UserDefaults defaults;
    TagStore tags;
    ConfirmCenter confirm;
};

inline void touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
}

inline QUrl fileUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

inline QStringList names(const QList<FileItem> &items)
{
    QStringList result;
    for (const FileItem &item : items)
        result.append(item.name);
    return result;
}

inline bool waitLoaded(FilesModel &model)
{
    return QTest::qWaitFor([&] { return !model.loading(); }, 5000);
}

// A fresh folder inside a folder of the private disk, removed with the returned object.
inline std::unique_ptr<QTemporaryDir> folderIn(const QUrl &parent, const QString &prefix = QStringLiteral("t-"))
{
    return std::make_unique<QTemporaryDir>(parent.toLocalFile() + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
}

} // namespace FilesFixtures
