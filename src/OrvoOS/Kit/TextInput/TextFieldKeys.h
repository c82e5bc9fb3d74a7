#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a single-line text field does with Return, Tab and Escape. A key that is not consumed is
// left to the platform's own handling (Tab moves the focus, Escape reaches the window).
class TextFieldKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Action {
        Pass,      // not consumed
        Submit,    // run the submit action
        RunTab,    // run the caller's Tab action
        RunEscape, // run the caller's Escape action
        Clear,     // empty the text
    };
    Q_ENUM(Action)

    // Return and Enter always submit, even when the caller's submit action does nothing.
    static Action returnAction() { return Submit; }
    static Action tabAction(bool hasTabAction) { return hasTabAction ? RunTab : Pass; }
    // The caller's Escape action wins over clearing; clearing an empty text consumes nothing.
    static Action escapeAction(bool hasEscapeAction, bool clearsOnEscape, const QString &text);

    // For QML: key is a Qt.Key_* value; Pass for any other key.
    Q_INVOKABLE static TextFieldKeys::Action action(int key, bool hasTabAction, bool hasEscapeAction,
                                                    bool clearsOnEscape, const QString &text);
};
