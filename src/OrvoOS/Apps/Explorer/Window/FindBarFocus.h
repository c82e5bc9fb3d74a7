#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class ExplorerWindow;

// The find bar as a browser window drives it: whether its field has the focus, and the bar opened,
// flipped and closed by the toolbar's button, the key and Escape. Each acts on the window's model
// of the moment and does nothing without one.
class FindBarFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a browser window")
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)

public:
    explicit FindBarFocus(ExplorerWindow &window);

    bool focused() const { return m_focused; }
    void setFocused(bool value);

    // The toolbar's Find button flips the bar; the key opens it or focuses its field.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void show();
    // The bar's Close button and Escape: the bar goes and its query empties.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void focusedChanged();

private:
    ExplorerWindow &m_window;
    bool m_focused = false;
};
