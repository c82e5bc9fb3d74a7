#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// How every menu, the host's menu and tooltips show a shortcut: the keys the user presses, as a
// Linux desktop labels them ("Ctrl+Shift+N", "Ctrl+Super+A"). Menus are written in key symbols
// (⌘ is Ctrl, ⌥ Alt, ⌃ Super, ⇧ Shift, ⌫ and the arrows their keys) or in Qt's portable text
// ("Shift+Ctrl+N"); both come out the same.
class ShortcutText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static QString native(const QKeySequence &keys);
    // Text that names no single key combination comes back as it is.
    Q_INVOKABLE static QString native(const QString &written);
};
