/*
 * Turns a page's file choice into a request for the file panel. The fields are filled for an
 * upload first, and the save case then overrides the prompt, the remembered folder's key and the
 * access to the computer's disk.
 */
#include "Apps/Explorer/Window/PageFilePanel.h"

#include "Core/Localization/Localization.h"

#include <memory>

FolderPickerRequest pageFilePanel(FileChoice choice)
{
    FolderPickerRequest request;
    request.id = choice.id;
    request.rememberKey = QStringLiteral("explorer.upload");
    request.includeMac = true;
    request.prompt = QStringLiteral("Upload");
    switch (choice.mode) {
    case FileChoice::Mode::file:
        request.mode = FolderPickerMode::file(choice.types);
        request.title = L(QStringLiteral("Choose a File to Upload"));
        break;
    case FileChoice::Mode::files:
        request.mode = FolderPickerMode::files(choice.types);
        request.title = L(QStringLiteral("Choose Files to Upload"));
        break;
    case FileChoice::Mode::folder:
        request.mode = FolderPickerMode::folder();
        request.title = L(QStringLiteral("Choose a Folder to Upload"));
        break;
    case FileChoice::Mode::save:
        request.mode = FolderPickerMode::save(choice.suggestedName);
        request.title = L(QStringLiteral("Save"));
        request.prompt = QStringLiteral("Save");
        request.rememberKey = QStringLiteral("explorer.save");
        request.includeMac = false;
        break;
    }
    // Both callbacks below need the one answer, so they share it through a pointer; copies of the
    // lambdas then still see the same function.
    auto answer = std::make_shared<std::function<void(const QStringList &)>>(std::move(choice.answer));
    const auto reply = [answer](const QStringList &paths) {
        // The answer is emptied before it runs, so a second reply, even one made from inside it,
        // finds nothing to call.
        if (*answer)
            std::exchange(*answer, {})(paths);
    };
    request.done = [reply](const QList<QUrl> &urls) {
        QStringList paths;
        for (const QUrl &url : urls) {
            // Addresses that are not local files are dropped; if none remain, the page gets the
            // same empty list as on a cancel.
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        reply(paths);
    };
    request.cancelled = [reply] { reply({}); };
    return request;
}
