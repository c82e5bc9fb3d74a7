/*
 * Keeps the models of further browser windows in a hash and answers the window table from it.
 * makeWindow stores a model under a fresh UUID and returns that UUID inside the key; the lookups
 * find it by the key until windowClosed takes it out.
 */
#include "Model/Browser/BrowserWindows.h"

#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/WindowTable.h"

namespace {

// The selected tab, read without giving a tab-less model a tab.
const BrowserTab *shownTab(const ExplorerModel &model)
{
    const QList<BrowserTab *> &tabs = model.tabs();
    for (const BrowserTab *tab : tabs) {
        if (tab->id() == model.selectedID())
            return tab;
    }
    // A selected id that matches no tab falls back to the first one; without tabs the result is
    // null.
    return tabs.isEmpty() ? nullptr : tabs.constFirst();
}

} // namespace

BrowserWindows::BrowserWindows(ExplorerModel *main, std::function<ExplorerModel *(bool isPrivate)> maker,
                               QObject *parent)
    : AppWindowModels(parent)
    , m_main(main)
    , m_maker(std::move(maker))
{
}

ExplorerModel *BrowserWindows::shownModel(const WindowTable &windows, const WindowKey &key, ExplorerModel *main)
{
    if (auto *own = qobject_cast<ExplorerModel *>(windows.apps().model(key)))
        return own;
    return main;
}

std::optional<WindowKey> BrowserWindows::makeWindow(const NewWindow &window)
{
    // A model handed in is used as it is, and the maker is not asked even if the cast fails; the
    // result is then null and no window is made.
    ExplorerModel *model = window.model ? qobject_cast<ExplorerModel *>(window.model)
                                        : m_maker ? m_maker(window.isPrivate) : nullptr;
    if (!model)
        return std::nullopt;
    model->setParent(this);
    const QUuid id = QUuid::createUuid();
    m_models.insert(id, model);
    return WindowKey::browser(id);
}

QObject *BrowserWindows::model(const WindowKey &key) const
{
    return key.kind() == WindowKey::Kind::browser ? m_models.value(key.uuid()) : nullptr;
}

QString BrowserWindows::windowTitle(const WindowKey &key) const
{
    // Unlike model(), a key of another kind, or a browser key no longer in the hash, falls back to
    // the main model.
    const ExplorerModel *model = key.kind() == WindowKey::Kind::browser ? m_models.value(key.uuid(), m_main) : m_main;
    const BrowserTab *tab = model ? shownTab(*model) : nullptr;
    return tab ? tab->displayTitle() : QString();
}

void BrowserWindows::windowClosed(const WindowKey &key)
{
    if (key.kind() != WindowKey::Kind::browser)
        return;
    // take() ends the lookups at once, while deleteLater lets code still using the model finish
    // before it is destroyed.
    if (ExplorerModel *model = m_models.take(key.uuid()))
        model->deleteLater();
}
