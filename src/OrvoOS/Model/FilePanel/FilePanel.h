#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class FolderPickerCenter;
class UserDefaults;

// The common single-answer questions of the file panel. Each builds a request that starts in the
// folder last shown for the same purpose (the remember key, else the title) and presents it.
namespace FilePanel {

// The remembered folder of the key, else the fallback. The folder is not looked at here: the
// panel shows the fallback instead when it is gone or no longer a folder.
QUrl startFolder(const UserDefaults &defaults, const QString &key, const QUrl &fallback);

void chooseFolder(FolderPickerCenter &center, const QString &title, const QUrl &in, const QString &prompt,
    bool includeMac, const std::optional<QString> &remember, std::function<void(const QUrl &)> done);
// types: MIME type names, "image/*" for a whole family; none accepts any file.
void chooseFile(FolderPickerCenter &center, const QString &title, const QUrl &in, const QStringList &types,
    const QString &prompt, bool includeMac, const std::optional<QString> &remember,
    std::function<void(const QUrl &)> done);
// A location to save to, the name field holding name to start with.
void save(FolderPickerCenter &center, const QString &title, const QString &name, const QUrl &in,
    const QString &prompt, bool includeMac, const std::optional<QString> &remember,
    std::function<void(const QUrl &)> done);

} // namespace FilePanel
