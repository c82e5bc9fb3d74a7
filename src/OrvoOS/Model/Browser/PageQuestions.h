#pragma once

#include "Model/Windows/ConfirmCenter.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>

// A question a page asks the user of its tab.
struct PageQuestion
{
    enum class Kind { alert, confirm, prompt, leave, download };

    Kind kind = Kind::alert;
    // What the page says; for a download, the file's name.
    QString message;
    // A prompt's text to start with.
    QString text;
    // Runs at most once: whether the user agreed, and a prompt's text.
    std::function<void(bool accepted, const QString &text)> answer;
};

// What a page's file chooser asks for; the window that shows the tab asks it in the file panel.
struct FileChoice
{
    // One file, several, a folder, or a place to save one.
    enum class Mode { file, files, folder, save };

    QUuid id = QUuid::createUuid();
    Mode mode = Mode::file;
    // MIME names and families ("image/*"); none accepts any file.
    QStringList types;
    // The name a save starts with.
    QString suggestedName;
    // Runs at most once: the chosen paths, none when the user cancelled.
    std::function<void(const QStringList &paths)> answer;
};

namespace PageQuestions {

// The confirm dialog that asks the question for the site (the page's host, empty when it has
// none): its texts, picture and buttons, a text field for a prompt. The caller adds the actions.
ConfirmRequest dialog(const PageQuestion &question, const QString &site);

// The types a page's file chooser accepts (MIME names, families, name endings) as the file panel
// takes them: in lower case, a name ending as the type it names, an unknown ending left out.
QStringList fileTypes(const QStringList &accepted);

} // namespace PageQuestions
