#pragma once

#include <QKeySequence>

class QQuickItem;

// The host's responder chain as the Edit commands reach it: the item that holds the keyboard focus
// in the application's focused window, and the delivery of an edit action to it. Main thread.
namespace FocusResponder {

// The focused window's active focus item; null without a focused window or without focus.
QQuickItem *focusItem();
// Whether the item edits text itself (a text field or a text area).
bool isTextItem(const QQuickItem *item);
// Delivers the action's standard key, pressed and released, to the focused window as if typed, so
// that whatever holds the focus handles it (a text field, a web page) and nothing happens when
// nothing does. A send from inside a send does nothing, so an Edit shortcut the focus item leaves
// to the application cannot call itself without end.
void send(QKeySequence::StandardKey action);

} // namespace FocusResponder
