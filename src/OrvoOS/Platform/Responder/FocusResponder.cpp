#include "Platform/Responder/FocusResponder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>

namespace FocusResponder {

QQuickItem *focusItem()
{
    auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    return window ? window->activeFocusItem() : nullptr;
}

bool isTextItem(const QQuickItem *item)
{
    // Every text control of Qt Quick (TextField, TextArea, the kit's fields) is one of the first two;
    // the Text Editor draws its text itself.
    return item
        && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") || item->inherits("TextEditCanvas"));
}

void send(QKeySequence::StandardKey action)
{
    // A focus item that does not take the key as a shortcut override hands it to the application's
    // shortcuts, whose Edit command sends it here again: that nested send does nothing.
    static bool sending = false;
    if (sending)
        return;
    const QScopedValueRollback guard(sending, true);
    QWindow *window = QGuiApplication::focusWindow();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(action);
    if (!window || bindings.isEmpty() || bindings.constFirst().isEmpty())
        return;
    const QKeyCombination combination = bindings.constFirst()[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &release);
}

} // namespace FocusResponder
