/*
 * Builds the steps that picture the text editor, each an action that drives the model and a
 * condition the tour polls until it holds. The steps lean on one another and must run in order:
 * the first writes the letter, the third makes the draft, and later ones go back to the letter and
 * close the draft. Both documents are kept in static pointers, because the lambdas run after the
 * function has returned. All the steps but the last crop to the editor's frame.
 */
#include "SurfaceTourSteps.h"

#include "TourScene.h"

#include "App/SystemServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextCursor>
#include <QTextDocument>

using namespace TourScene;

namespace {

TextEditModel &model()
{
    return services->textEdit();
}

// The Text Editor in front, showing the document, its editor laid out and still.
bool editorShows(TextDocument *document)
{
    QQuickItem *area = findItem(window, QStringLiteral("textEditArea"));
    // A null document gives false, so a step whose document has gone times out here instead of
    // picturing another one.
    return document && model().current() == document && area && area->isVisible()
        && windowAtRest(window, AppID::textEdit) && Tour::atRest(area);
}

// The crop reaches past the stored frame on every side. A frame at (100, 100) of 600 by 400 moves
// down to y 132.5 and grows to (64, 102.5) of 672 by 472. Without a window state the rectangle is
// empty, which the tour takes as the whole window.
QRectF editorFrame()
{
    const std::optional<WindowState> state = system().windows().windowState(WindowKey::app(AppID::textEdit));
    return state ? state->frame.translated(0, 32.5).adjusted(-36, -30, 36, 42) : QRectF();
}

// A letter with a heading, mixed styles, a highlight and a numbered list, written through the
// controller as the format bar would.
void writeLetter()
{
    model().newDocument();
    system().windows().open(AppID::textEdit);
    TextDocument *document = model().current();
    RichTextController *editor = model().controller(document);
    QTextDocument *text = document->text();
    QTextCursor cursor(text);
    cursor.insertText(QStringLiteral("Harbour Studio — Spring Plan\n"
                                     "The new season opens with bold colours, italic captions and a few "
                                     "highlighted dates worth keeping.\n"
                                     "Book the quay for the shoot\nPrint the proofs\nSend the invitations\n"));
    // Searches the text afresh each time, because earlier edits may have moved the part. Line
    // breaks count as one character both here and in the document, so an index serves as a cursor
    // position: the heading is found at 0 and selects 0 to 28. The part must match exactly, since
    // a miss yields -1.
    const auto select = [&](const QString &part) {
        const int at = int(text->toPlainText().indexOf(part));
        editor->select(at, at + int(part.size()));
    };
    select(QStringLiteral("Harbour Studio — Spring Plan"));
    editor->setSize(22);
    editor->toggle(RichTextController::Trait::bold, true);
    select(QStringLiteral("bold colours"));
    editor->toggle(RichTextController::Trait::bold, true);
    editor->setColor(QColor(0, 122, 255));
    select(QStringLiteral("italic captions"));
    editor->toggle(RichTextController::Trait::italic, true);
    editor->setUnderline(true);
    select(QStringLiteral("highlighted dates"));
    QColor yellow(255, 204, 0);
    yellow.setAlphaF(0.45);
    editor->setHighlight(yellow);
    select(QStringLiteral("Book the quay for the shoot\nPrint the proofs\nSend the invitations"));
    // The markers become characters of the text, so from here on the three lines can only be found
    // with their numbers and tabs.
    editor->setList(RichTextController::ListKind::numbers);
    // The editor's own insertion point, moved by the markers' insertion, became the selection.
    select(QStringLiteral("1.\tBook the quay for the shoot\n2.\tPrint the proofs\n3.\tSend the invitations"));
    editor->setIndent(RichTextController::Indent::left, 18);
    // An empty range at the start, so that no selection is painted over the styles.
    editor->select(0, 0);
}

} // namespace

QList<Tour::Step> textEditTourSteps()
{
    // These turn null if their document is deleted, and editorShows then stays false.
    static QPointer<TextDocument> letter;
    static QPointer<TextDocument> draft;
    return {
        {
            .name = "textedit-rich",
            .action = [](Tour &) {
                system().preferences().setDark(false);
                writeLetter();
                letter = model().current();
            },
            .shows = [] { return editorShows(letter) && findItem(window, QStringLiteral("textEditRuler")); },
            .crop = editorFrame,
        },
        {
            .name = "textedit-rich-dark",
            .action = [](Tour &) { system().preferences().setDark(true); },
            .shows = [] { return system().preferences().isDark() && editorShows(letter); },
            .crop = editorFrame,
        },
        {
            .name = "textedit-tabs-edited",
            // A second tab with unsaved text: the title says so and its tab carries the dot.
            .action = [](Tour &) {
                system().preferences().setDark(false);
                model().newDocument();
                draft = model().current();
                QTextCursor(draft->text()).insertText(QStringLiteral("A first draft, not yet saved."));
            },
            .shows = [] {
                // Both the document's flag and the visible label are asked for, as the flag alone
                // says nothing of what is drawn.
                QQuickItem *edited = findItem(window, QStringLiteral("textEditEdited"));
                return editorShows(draft) && draft->edited() && edited && edited->isVisible();
            },
            .crop = editorFrame,
        },
        {
            .name = "textedit-colour-menu",
            .action = [](Tour &) {
                model().setCurrentID(letter->id());
                // A click is aimed at where the button is at that moment, so the change of tab has
                // to settle first.
                Tour::waitFor([] { return editorShows(letter); });
                click(window, findItem(window, QStringLiteral("formatColor")));
            },
            .shows = [] { return contextMenuOpen(window, QStringLiteral("Purple")); },
            .crop = editorFrame,
        },
        {
            .name = "textedit-plain",
            // A plain-text file: no format bar and no ruler.
            .action = [](Tour &) {
                // The colour menu of the step before is still open and would lie over the picture.
                services->menus().close();
                QFile file(AppPaths::documents().toLocalFile() + QStringLiteral("/todo.txt"));
                if (file.open(QIODevice::WriteOnly))
                    file.write("- water the plants\n- call the framer\n- pick up the prints\n");
                // Closing writes out the buffered text before the editor reads the file.
                file.close();
                model().open(QUrl::fromLocalFile(file.fileName()));
            },
            .shows = [] {
                TextDocument *current = model().current();
                // A rich document that is still current fails here, as does a file still loading.
                // The search also finds hidden items, so the bold button must have left the scene,
                // not merely be invisible.
                return current && !current->isRich() && !current->loading() && editorShows(current)
                    && !findItem(window, QStringLiteral("formatBold"));
            },
            .crop = editorFrame,
        },
        {
            .name = "textedit-discard-untitled",
            .action = [](Tour &) { model().close(draft); },
            .shows = [] {
                // The draft still holds the unsaved text of the third step, so closing it asks
                // first. The title must match to the letter, curly quotes included, and a card not
                // yet created counts as not at rest.
                return services->confirm().title() == QStringLiteral("Discard “Untitled”?")
                    && Tour::atRest(findItem(window, QStringLiteral("confirmCard")));
            },
        },
    };
}
