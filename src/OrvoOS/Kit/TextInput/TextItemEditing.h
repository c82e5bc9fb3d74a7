#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QQuickItem;

// What every Qt Quick text item of the system (TextInput, TextEdit) needs besides itself, attached
// with `TextItemEditing.enabled: true`:
// - It never asks the clipboard on the main thread, where another program's copy can keep it
//   waiting seconds. Qt's items ask at every change of the clipboard's owner whether they could
//   paste, and read the clipboard whole on a paste: here they no longer follow the clipboard, a
//   paste (its keys, and the Edit command, which sends them) puts in the text the engine's paste
//   reader answers later, and a middle click pastes nothing.
// - Editing keys the item handles but would leave to the window's shortcuts are its own while it
//   has the focus: Ctrl+Backspace deletes a word instead of reaching Move to Trash.
class TextItemEditing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TextItemEditing is an attached type")
    QML_ATTACHED(TextItemEditing)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)

public:
    using TextReply = std::function<void(const QString &)>;
    // Reads the clipboard's text without waiting on another program, and answers on context's
    // thread once; nothing once context is gone. Main thread.
    using PasteReader = std::function<void(QObject *context, TextReply reply)>;

    // The paste reader of the engine's text items; without one a paste puts in nothing.
    static void setPasteReader(QQmlEngine &engine, PasteReader reader);

    static TextItemEditing *qmlAttachedProperties(QObject *object);

    bool isEnabled() const { return m_enabled; }
    // Taking effect is for good: the item never follows the clipboard again.
    void setEnabled(bool enabled);

    // Pastes into the item, as its paste keys do: the answer replaces the selection if the item
    // still has the focus when it arrives.
    void paste();

Q_SIGNALS:
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TextItemEditing(QQuickItem &item);

    bool isEditable() const;
    void insert(const QString &text);

    QPointer<QQuickItem> m_item;
    bool m_enabled = false;
};
