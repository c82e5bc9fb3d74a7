/*
 * Keeps two things in step: the find bar's visibility, which the window's model holds, and its
 * field's focus, held here. Each command changes the model first and the focus after it.
 */
#include "Apps/Explorer/Window/FindBarFocus.h"

#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

FindBarFocus::FindBarFocus(ExplorerWindow &window) : QObject(&window), m_window(window) {}

void FindBarFocus::setFocused(bool value)
{
    if (assignChanged(m_focused, value))
        Q_EMIT focusedChanged();
}

void FindBarFocus::toggle()
{
    ExplorerModel *model = m_window.model();
    if (!model)
        return;
    model->find()->setVisible(!model->find()->visible());
    // Reads the visibility back after the flip, so a bar that opens takes the focus and one that
    // hides gives it up.
    setFocused(model->find()->visible());
}

void FindBarFocus::show()
{
    ExplorerModel *model = m_window.model();
    if (!model)
        return;
    model->find()->setVisible(true);
    setFocused(true);
}

void FindBarFocus::close()
{
    ExplorerModel *model = m_window.model();
    if (!model)
        return;
    model->find()->setVisible(false);
    // toggle() leaves the query alone; closing empties it here.
    model->find()->setText(QString());
    setFocused(false);
}

#include "moc_FindBarFocus.cpp"
