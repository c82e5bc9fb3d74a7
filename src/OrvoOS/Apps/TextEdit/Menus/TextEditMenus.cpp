/*
 * Builds the Text Editor's menu rows as closures over weak pointers to the model and the folder
 * picker. Rows look up the current document or editor when chosen, not when built, so an open menu
 * follows a change of document. Format rows share formatRow(), which fetches the editor and a
 * fresh format and hands both to the row's edit. titles() wraps file() and format() in closures as
 * well, so rows are built when the menu bar asks for them.
 */
#include "Apps/TextEdit/Menus/TextEditMenus.h"

#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/AppPaths.h"

#include <QPointer>

namespace TextEditMenus {

namespace {

using Edit = std::function<void(RichTextController &, const TextFormat &)>;

// A Format row: the format is read again when the row is chosen.
MenuItem formatRow(TextEditModel &textEdit, const QString &title, const QString &shortcut, bool checked, Edit edit)
{
    // The edit gets the format of the moment of choosing, because the one the row was drawn with
    // may be out of date. It runs inside the null checks, so edits can take the controller by
    // reference.
    return MenuItem::button(title, [model = QPointer<TextEditModel>(&textEdit), edit = std::move(edit)] {
        if (!model)
            return;
        if (RichTextController *editor = model->editor())
            edit(*editor, model->format());
    }, {.shortcut = shortcut, .checked = checked});
}

} // namespace

QList<MenuItem> file(TextEditModel &textEdit, FolderPickerCenter &picker)
{
    const QPointer<TextEditModel> model(&textEdit);
    return {
        MenuItem::button(QStringLiteral("New"), [model] {
            if (model)
                model->newDocument();
        }, {.shortcut = QStringLiteral("⌘N")}),
        MenuItem::button(QStringLiteral("Open…"), [model, picker = QPointer<FolderPickerCenter>(&picker)] {
            // Both are needed here: the picker shows the panel and the model receives its answer.
            if (!model || !picker)
                return;
            FilePanel::chooseFile(*picker, QStringLiteral("Open"), AppPaths::documents(),
                                  {QStringLiteral("text/*"), QStringLiteral("text/rtf"), QStringLiteral("text/plain")},
                                  QStringLiteral("Open"), false, QStringLiteral("Open"), [model](const QUrl &url) {
                                      // Checked a second time because this callback may run after
                                      // the row's own handler has returned, and the model may have
                                      // gone in between.
                                      if (model)
                                          model->open(url);
                                  });
        }, {.shortcut = QStringLiteral("⌘O")}),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Save"), [model] {
            // Reads the current document on choosing, so Save acts on whichever document is
            // current then; with none it does nothing.
            if (model && model->current())
                model->save(model->current());
        }, {.shortcut = QStringLiteral("⌘S")}),
        MenuItem::button(QStringLiteral("Close"), [model] {
            if (model && model->current())
                model->close(model->current());
        }, {.shortcut = QStringLiteral("⌘W")}),
    };
}

QList<MenuItem> format(TextEditModel &textEdit)
{
    // This reading serves the check marks alone. The edits below work from the f they are given:
    // if the text has become bold since the menu was drawn, f.bold is true and Bold passes false.
    const TextFormat now = textEdit.format();
    using Trait = RichTextController::Trait;
    // The trait rows pass the wanted state, the opposite of the present one, not a bare request to
    // flip. Bigger and Smaller step by one from the present size, so 12 becomes 13 or 11.
    return {
        formatRow(textEdit, QStringLiteral("Bold"), QStringLiteral("⌘B"), now.bold,
                  [](RichTextController &editor, const TextFormat &f) { editor.toggle(Trait::bold, !f.bold); }),
        formatRow(textEdit, QStringLiteral("Italic"), QStringLiteral("⌘I"), now.italic,
                  [](RichTextController &editor, const TextFormat &f) { editor.toggle(Trait::italic, !f.italic); }),
        formatRow(textEdit, QStringLiteral("Underline"), QStringLiteral("⌘U"), now.underline,
                  [](RichTextController &editor, const TextFormat &f) { editor.setUnderline(!f.underline); }),
        MenuItem::separator(),
        formatRow(textEdit, QStringLiteral("Bigger"), QStringLiteral("⌘+"), false,
                  [](RichTextController &editor, const TextFormat &f) { editor.setSize(f.size + 1); }),
        formatRow(textEdit, QStringLiteral("Smaller"), QStringLiteral("⌘-"), false,
                  [](RichTextController &editor, const TextFormat &f) { editor.setSize(f.size - 1); }),
    };
}

QList<AppMenuTitle> titles(TextEditModel &textEdit, FolderPickerCenter &picker)
{
    // The closures may be called long after titles() returns, so they hold weak pointers and give
    // an empty list once a target is gone. Edit has an empty closure, so no rows for it are
    // supplied here.
    const QPointer<TextEditModel> model(&textEdit);
    const QPointer<FolderPickerCenter> panel(&picker);
    return {{QStringLiteral("File"), [model, panel] { return model && panel ? file(*model, *panel) : QList<MenuItem>{}; }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("Format"), [model] { return model ? format(*model) : QList<MenuItem>{}; }}};
}

} // namespace TextEditMenus
