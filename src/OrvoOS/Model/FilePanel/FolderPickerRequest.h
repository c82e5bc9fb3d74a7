#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// What a file panel asks the user for.
struct FolderPickerMode
{
    enum class Kind { file, files, save, folder };

    Kind kind = Kind::folder;
    // file and files: the accepted types as MIME type names ("text/plain"), or a whole family as
    // "image/*"; an empty list accepts any file.
    QStringList types;
    // save: the proposed file name.
    QString name;

    static FolderPickerMode file(QStringList types) { return {Kind::file, std::move(types), {}}; }
    static FolderPickerMode files(QStringList types) { return {Kind::files, std::move(types), {}}; }
    static FolderPickerMode save(QString name) { return {Kind::save, {}, std::move(name)}; }
    static FolderPickerMode folder() { return {}; }

    // "file", "files", "save" or "folder".
    QString rawValue() const
    {
        switch (kind) {
        case Kind::file: return QStringLiteral("file");
        case Kind::files: return QStringLiteral("files");
        case Kind::save: return QStringLiteral("save");
        case Kind::folder: break;
        }
        return QStringLiteral("folder");
    }
};

// One open, save or choose-folder question, handed to the folder picker centre. Its callbacks run
// at most once, and only for the request the user answered.
struct FolderPickerRequest
{
    // Also the identity of the panel that shows it: every request starts with a fresh panel.
    QUuid id = QUuid::createUuid();
    FolderPickerMode mode;
    QString title;
    // The default button's text.
    QString prompt;
    // The folder the panel opens in.
    QUrl start;
    // Shown instead of start when start is no longer a folder (a remembered folder since removed
    // or replaced by a file); empty shows start whatever it is.
    QUrl fallback;
    // The host's own disk may be browsed besides the private disk.
    bool includeMac = false;
    // In mode files, folders may be chosen as well.
    bool foldersToo = false;
    // The key under which the last shown folder is remembered; none remembers nothing.
    std::optional<QString> rememberKey;
    // Receives the chosen locations; never called with an empty list.
    std::function<void(const QList<QUrl> &)> done;
    // The request ended without a choice.
    std::function<void()> cancelled;
};
