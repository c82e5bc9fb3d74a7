/*
 * Takes the Escape key for itself while enabled, by filtering the events of the whole application.
 * setEnabled() installs and removes the filter, and eventFilter() turns the key press into
 * escaped(); other events pass on.
 */
#include "Views/ContextMenu/MenuEscape.h"

#include "Core/Properties/AssignChanged.h"

#include <QCoreApplication>
#include <QKeyEvent>

MenuEscape::~MenuEscape()
{
    setEnabled(false);
}

void MenuEscape::setEnabled(bool enabled)
{
    if (!assignChanged(m_enabled, enabled))
        return;
    if (enabled)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
    Q_EMIT enabledChanged();
}

bool MenuEscape::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Claiming the override keeps any Escape shortcut from firing; the key press that follows
        // closes the menu.
        event->accept();
        // One keystroke arrives as an override and then a press, so signalling on the press alone
        // reports it once.
        if (type == QEvent::KeyPress)
            Q_EMIT escaped();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_MenuEscape.cpp"
