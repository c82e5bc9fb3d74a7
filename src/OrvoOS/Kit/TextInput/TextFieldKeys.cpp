/*
 * Maps a pressed key to the action a text field should take, from the caller's flags and the
 * present text; it keeps no state and carries nothing out itself.
 */
#include "Kit/TextInput/TextFieldKeys.h"

TextFieldKeys::Action TextFieldKeys::escapeAction(bool hasEscapeAction, bool clearsOnEscape, const QString &text)
{
    if (hasEscapeAction)
        return RunEscape;
    if (clearsOnEscape && !text.isEmpty())
        return Clear;
    return Pass;
}

// Each flag matters only for its own key.
TextFieldKeys::Action TextFieldKeys::action(int key, bool hasTabAction, bool hasEscapeAction, bool clearsOnEscape,
                                            const QString &text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return returnAction();
    case Qt::Key_Tab:
        return tabAction(hasTabAction);
    case Qt::Key_Escape:
        return escapeAction(hasEscapeAction, clearsOnEscape, text);
    default:
        return Pass;
    }
}

#include "moc_TextFieldKeys.cpp"
