#pragma once

#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class BrowserPrefs;
class BrowserTab;
class ExplorerModel;
class FolderPickerCenter;
class SystemState;

Q_MOC_INCLUDE("Model/Browser/BrowserPrefs.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")
Q_MOC_INCLUDE("Model/FilePanel/FolderPickerCenter.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// What the browser settings' General pane reads and does beyond binding preferences: the address
// of the page in the front-most Explorer window, the download folder's name and its chooser, and
// the way to the start page for editing favourites.
//
// currentAddress follows the windows, their tabs and the tabs' pages as they change, and reading
// it never changes a window: a window without tabs gives an empty address.
class GeneralPaneModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(ExplorerModel *mainExplorer READ mainExplorer WRITE setMainExplorer NOTIFY mainExplorerChanged)
    Q_PROPERTY(BrowserPrefs *prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
    Q_PROPERTY(FolderPickerCenter *folderPicker READ folderPicker WRITE setFolderPicker NOTIFY folderPickerChanged)
    // Empty while the front-most Explorer window shows its start page.
    Q_PROPERTY(QString currentAddress READ currentAddress NOTIFY currentAddressChanged)
    Q_PROPERTY(QString downloadFolderName READ downloadFolderName NOTIFY downloadFolderNameChanged)

public:
    explicit GeneralPaneModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    ExplorerModel *mainExplorer() const { return m_main; }
    void setMainExplorer(ExplorerModel *model);
    BrowserPrefs *prefs() const { return m_prefs; }
    void setPrefs(BrowserPrefs *prefs);
    FolderPickerCenter *folderPicker() const { return m_picker; }
    void setFolderPicker(FolderPickerCenter *picker);

    QString currentAddress() const { return m_currentAddress; }
    QString downloadFolderName() const;

    // The front-most browser window, Explorer's window or Explorer's file panel; the settings
    // window and other apps' windows are passed over. Explorer's window when none is open.
    static WindowKey addressWindow(const QList<WindowKey> &zOrder);
    // The chosen folder as a path below the private disk's root ("" for the root itself), by
    // whole path components; none for a folder outside the root.
    static std::optional<QString> relativeFolder(const QString &root, const QString &chosen);

    // The homepage becomes currentAddress; nothing while it is empty.
    Q_INVOKABLE void setHomeToCurrentPage();
    // Asks for the download folder through the file panel; a folder outside the private disk is
    // refused and cancelling changes nothing.
    Q_INVOKABLE void chooseDownloadFolder();
    // Brings Explorer's window to the front, opening it when needed, and asks it for its start page.
    Q_INVOKABLE void editFavorites();

Q_SIGNALS:
    void systemChanged();
    void mainExplorerChanged();
    void prefsChanged();
    void folderPickerChanged();
    void currentAddressChanged();
    void downloadFolderNameChanged();

private:
    // Follows the window whose address is shown, its current tab and that tab's page anew.
    void rewatch();
    void updateAddress();

    QPointer<SystemState> m_system;
    QPointer<ExplorerModel> m_main;
    QPointer<BrowserPrefs> m_prefs;
    QPointer<FolderPickerCenter> m_picker;
    QPointer<BrowserTab> m_watchedTab;
    QList<QMetaObject::Connection> m_modelWatch;
    QList<QMetaObject::Connection> m_tabWatch;
    QString m_currentAddress;
};
