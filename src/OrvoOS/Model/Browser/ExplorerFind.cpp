/*
 * Keeps the state of a window's find bar and runs its query in the selected tab's engine. Each
 * setter emits its signal only when assignChanged reports a change. A search goes out with a
 * callback, comes back as a queued call and ends in setFound, which ExplorerModel also calls to
 * clear the answer on a tab switch.
 */
#include "Model/Browser/ExplorerFind.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserEngine.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"

#include <QPointer>

ExplorerFind::ExplorerFind(ExplorerModel &model)
    : QObject(&model)
    , m_model(model)
{
}

void ExplorerFind::setVisible(bool value)
{
    if (assignChanged(m_visible, value))
        Q_EMIT visibleChanged();
}

// Storing a non-empty query starts no search; search has to be called for that.
void ExplorerFind::setText(const QString &value)
{
    if (!assignChanged(m_text, value))
        return;
    if (value.isEmpty() && m_model.selectedTab())
        m_model.selectedTab()->engine().find(QString(), false, [](bool) {});
    Q_EMIT textChanged();
}

void ExplorerFind::setFound(std::optional<bool> value)
{
    if (assignChanged(m_found, value))
        Q_EMIT foundChanged();
}

QString ExplorerFind::foundRaw() const
{
    if (!m_found)
        return QStringLiteral("none");
    return *m_found ? QStringLiteral("found") : QStringLiteral("notFound");
}

void ExplorerFind::search(bool backwards)
{
    if (m_text.isEmpty()) {
        setFound(std::nullopt);
        return;
    }
    // The answer arrives on a later turn and is dropped once the model is gone, or when another
    // tab is selected by then: it says nothing about that tab's page.
    BrowserTab *searched = m_model.selectedTab();
    searched->engine().find(m_text, backwards,
                            [self = QPointer<ExplorerFind>(this), tab = QPointer<BrowserTab>(searched)](bool found) {
                                // The queued call needs a living object to run on, so self is
                                // checked before posting and again when the call runs, as it may
                                // go in between.
                                if (!self)
                                    return;
                                QMetaObject::invokeMethod(self, [self, tab, found] {
                                    if (self && tab && self->m_model.selectedTab() == tab)
                                        self->setFound(found);
                                }, Qt::QueuedConnection);
                            });
}

#include "moc_ExplorerFind.cpp"
