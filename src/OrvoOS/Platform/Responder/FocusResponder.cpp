#include "Platform/Responder/FocusResponder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace FocusResponder {

QQuickItem *focusItem()
{
    auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    return window ? window->activeFocusItem() : nullptr;
}

bool isTextItem(const QQuickItem *item)
{
    // Every text control of Qt Quick (TextField, TextArea, the kit's fields) is one of the two.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

void send(QKeySequence::StandardKey action)
{
    QWindow *window = QGuiApplication::focusWindow();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(action);
    if (!window || bindings.isEmpty() || bindings.constFirst().isEmpty())
        return;
    const QKeyCombination combination = bindings.constFirst()[0];
    // Sent to the window, not through the window system: the shortcut map never sees it.
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    QCoreApplication::sendEvent(window, &release);
}

} // namespace FocusResponder
