/*
 * Follows the front-most Explorer window down to the page of its current tab and publishes that
 * page's address. Changes of the window order, of the windows' models, or of the model's tabs and
 * selection all run rewatch, which picks the model and tab afresh and ends in updateAddress. The
 * download folder's name is not stored but worked out from the preferences at each read. The
 * folder chooser and the homepage action write back through the same preferences.
 */
#include "Apps/Explorer/Settings/GeneralPaneModel.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"

#include <QDir>

namespace {
const QString kChooserTitle = QStringLiteral("Choose a folder for downloads");
} // namespace

GeneralPaneModel::GeneralPaneModel(QObject *parent) : QObject(parent) {}

void GeneralPaneModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Both sources are let go, the window table and its app windows, as both are connected below.
    if (m_system) {
        m_system->windows().disconnect(this);
        m_system->windows().apps().disconnect(this);
    }
    m_system = system;
    if (system) {
        WindowTable *windows = &system->windows();
        // A new order can bring another window to the front, and new models can change what the
        // same window shows, so either means choosing again.
        connect(windows, &WindowTable::zOrderChanged, this, &GeneralPaneModel::rewatch);
        connect(&windows->apps(), &AppWindows::modelsChanged, this, &GeneralPaneModel::rewatch);
    }
    Q_EMIT systemChanged();
    rewatch();
}

void GeneralPaneModel::setMainExplorer(ExplorerModel *model)
{
    if (!assignChanged(m_main, model))
        return;
    Q_EMIT mainExplorerChanged();
    rewatch();
}

void GeneralPaneModel::setPrefs(BrowserPrefs *prefs)
{
    if (m_prefs == prefs)
        return;
    if (m_prefs)
        m_prefs->disconnect(this);
    m_prefs = prefs;
    if (prefs)
        connect(prefs, &BrowserPrefs::downloadFolderChanged, this, &GeneralPaneModel::downloadFolderNameChanged);
    Q_EMIT prefsChanged();
    // The name is read through m_prefs, so replacing the preferences can change it without their
    // own signal.
    Q_EMIT downloadFolderNameChanged();
}

void GeneralPaneModel::setFolderPicker(FolderPickerCenter *picker)
{
    if (assignChanged(m_picker, picker))
        Q_EMIT folderPickerChanged();
}

WindowKey GeneralPaneModel::addressWindow(const QList<WindowKey> &zOrder)
{
    // The order runs from back to front, so it is read in reverse. With Explorer's window, a
    // browser window and the settings window in that order, the settings are passed over and the
    // browser window is returned.
    for (auto key = zOrder.crbegin(); key != zOrder.crend(); ++key) {
        switch (key->kind()) {
        case WindowKey::Kind::browser: return *key;
        case WindowKey::Kind::app:
        case WindowKey::Kind::filePicker:
            if (key->owner() == AppID::explorer)
                return *key;
            break;
        case WindowKey::Kind::explorerSettings: break;
        }
    }
    return WindowKey::app(AppID::explorer);
}

std::optional<QString> GeneralPaneModel::relativeFolder(const QString &root, const QString &chosen)
{
    // Cleaning resolves ".." and drops trailing slashes first, so both paths are compared in one
    // form.
    const QString base = QDir::cleanPath(root);
    const QString path = QDir::cleanPath(chosen);
    if (base.isEmpty() || path.isEmpty())
        return std::nullopt;
    if (path == base)
        return QString();
    // The slash makes the match end at a whole component: for the root "/a/disk", "/a/disk/Music"
    // gives "Music", while "/a/disk2" is refused. A root of "/" already ends in one and gets no
    // second.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

// Drops every connection to the old model and tab before making new ones. It runs again on each
// tab or selection change, so without this the connections would pile up and a tab left behind
// would still report.
void GeneralPaneModel::rewatch()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_modelWatch))
        disconnect(connection);
    m_modelWatch.clear();
    for (const QMetaObject::Connection &connection : std::as_const(m_tabWatch))
        disconnect(connection);
    m_tabWatch.clear();

    // Without a system there are no windows to search, and the main model is followed directly.
    ExplorerModel *model = m_main;
    if (m_system)
        model = BrowserWindows::shownModel(m_system->windows(), addressWindow(m_system->windows().zOrder()), m_main);
    BrowserTab *tab = model ? model->currentTab() : nullptr;
    m_watchedTab = tab;
    if (model) {
        m_modelWatch << connect(model, &ExplorerModel::selectedTabChanged, this, &GeneralPaneModel::rewatch)
                     << connect(model, &ExplorerModel::tabsChanged, this, &GeneralPaneModel::rewatch);
    }
    if (tab) {
        m_tabWatch << connect(tab, &BrowserTab::addressChanged, this, &GeneralPaneModel::updateAddress)
                   << connect(tab, &BrowserTab::isHomeChanged, this, &GeneralPaneModel::updateAddress);
    }
    updateAddress();
}

void GeneralPaneModel::updateAddress()
{
    // A missing tab and a start page both give an empty address, which setHomeToCurrentPage takes
    // as nothing to store.
    const BrowserTab *tab = m_watchedTab;
    const QString address = tab && !tab->isHome() ? tab->address() : QString();
    if (assignChanged(m_currentAddress, address))
        Q_EMIT currentAddressChanged();
}

QString GeneralPaneModel::downloadFolderName() const
{
    return m_prefs ? FilePlaces::displayName(QUrl::fromLocalFile(m_prefs->downloadFolderPath())) : QString();
}

void GeneralPaneModel::setHomeToCurrentPage()
{
    if (m_prefs && !m_currentAddress.isEmpty())
        m_prefs->setHomePage(m_currentAddress);
}

void GeneralPaneModel::chooseDownloadFolder()
{
    if (!m_picker || !m_prefs)
        return;
    const QUrl start = QUrl::fromLocalFile(m_prefs->downloadFolderPath());
    // The answer comes through a callback that holds the preferences by a guarded pointer, not
    // this object, so it does nothing once they are gone.
    FilePanel::chooseFolder(*m_picker, L(kChooserTitle), start, textKey(QStringLiteral("Select")), false, kChooserTitle,
                            [prefs = m_prefs](const QUrl &folder) {
        if (!prefs)
            return;
        // An empty result means the root itself and is stored like any other folder; only a
        // missing result leaves the preference unchanged.
        const std::optional<QString> relative =
            relativeFolder(AppPaths::sandboxRoot().toLocalFile(), FilePlaces::standardized(folder).toLocalFile());
        if (relative)
            prefs->setDownloadFolder(*relative);
    });
}

void GeneralPaneModel::editFavorites()
{
    if (!m_system)
        return;
    WindowTable &windows = m_system->windows();
    windows.focus(WindowKey::app(AppID::explorer));
    windows.open(AppID::explorer);
    m_system->pages().setExplorerShowFavorites(true);
}

#include "moc_GeneralPaneModel.cpp"
