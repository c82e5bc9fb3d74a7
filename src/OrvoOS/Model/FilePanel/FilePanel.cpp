/*
 * Wraps the picker's general request, which answers with a list, into questions answered by one
 * URL. The three public functions differ just in the mode they pass to ask, which fills in the
 * request and presents it through the centre.
 */
#include "Model/FilePanel/FilePanel.h"

#include "Model/FilePanel/FolderPickerCenter.h"
#include "Platform/UserDefaults.h"

namespace FilePanel {

QUrl startFolder(const UserDefaults &defaults, const QString &key, const QUrl &fallback)
{
    // A missing entry and an empty stored path both give the fallback.
    const std::optional<QString> path = defaults.stringValue(FolderPickerCenter::rememberPrefix() + key);
    return path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : fallback;
}

namespace {

void ask(FolderPickerCenter &center, FolderPickerMode mode, const QString &title, const QUrl &in,
    const QString &prompt, bool includeMac, const std::optional<QString> &remember,
    std::function<void(const QUrl &)> done)
{
    // Without a remember key, questions with the same title share one remembered folder; a key
    // keeps the folder when the title changes, for instance with the language.
    const QString key = remember.value_or(title);
    FolderPickerRequest request;
    request.mode = std::move(mode);
    request.title = title;
    request.prompt = prompt;
    request.start = startFolder(center.defaults(), key, in);
    request.fallback = in;
    request.includeMac = includeMac;
    request.rememberKey = key;
    // The list is cut down to its first URL. An empty list is dropped, since constFirst needs an
    // element. No cancelled callback is set, so the caller hears nothing when the user cancels.
    request.done = [done = std::move(done)](const QList<QUrl> &urls) {
        if (done && !urls.isEmpty())
            done(urls.constFirst());
    };
    center.present(std::move(request));
}

} // namespace

void chooseFolder(FolderPickerCenter &center, const QString &title, const QUrl &in, const QString &prompt,
    bool includeMac, const std::optional<QString> &remember, std::function<void(const QUrl &)> done)
{
    ask(center, FolderPickerMode::folder(), title, in, prompt, includeMac, remember, std::move(done));
}

void chooseFile(FolderPickerCenter &center, const QString &title, const QUrl &in, const QStringList &types,
    const QString &prompt, bool includeMac, const std::optional<QString> &remember,
    std::function<void(const QUrl &)> done)
{
    ask(center, FolderPickerMode::file(types), title, in, prompt, includeMac, remember, std::move(done));
}

void save(FolderPickerCenter &center, const QString &title, const QString &name, const QUrl &in,
    const QString &prompt, bool includeMac, const std::optional<QString> &remember,
    std::function<void(const QUrl &)> done)
{
    ask(center, FolderPickerMode::save(name), title, in, prompt, includeMac, remember, std::move(done));
}

} // namespace FilePanel
