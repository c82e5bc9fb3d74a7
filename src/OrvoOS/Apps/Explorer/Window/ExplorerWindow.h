#pragma once

#include "Core/Motion/Spring.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class BrowserServices;
class BrowserTab;
class ExplorerModel;
class FolderPickerCenter;
class SystemState;

Q_MOC_INCLUDE("Model/Browser/BrowserServices.h")
Q_MOC_INCLUDE("Model/FilePanel/FolderPickerCenter.h")
Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// The state and commands of one browser window's view: which model it shows, whether it is the
// front window, whether its page may take input, its two panels, the address field's text and
// focus, and the window commands that its toolbar, menu and keys share. It opens addresses sent to
// Explorer (the Explorer app window only), shows the start page on request in the front window,
// opens the Downloads panel on a new download, shows its pages' file choosers in the file panel,
// and tells the model whether the window is visible.
// Every command acts on the current tab, looked up anew each time.
class ExplorerWindow : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(BrowserServices *browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(QString windowKey READ windowKey WRITE setWindowKey NOTIFY windowKeyChanged)
    Q_PROPERTY(FolderPickerCenter *folderPicker READ folderPicker WRITE setFolderPicker NOTIFY folderPickerChanged)
    Q_PROPERTY(ExplorerModel *model READ model NOTIFY modelChanged)
    // The current tab: the selected one, else the first.
    Q_PROPERTY(BrowserTab *tab READ tab NOTIFY tabChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate NOTIFY modelChanged)
    // The chrome is drawn dark in a private window and in the dark appearance.
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool isFront READ isFront NOTIFY isFrontChanged)
    Q_PROPERTY(bool isMinimized READ isMinimized NOTIFY isMinimizedChanged)
    Q_PROPERTY(bool pageAcceptsInput READ pageAcceptsInput NOTIFY pageAcceptsInputChanged)
    Q_PROPERTY(bool showDownloads READ showDownloads WRITE setShowDownloads NOTIFY showDownloadsChanged)
    Q_PROPERTY(bool showHistory READ showHistory WRITE setShowHistory NOTIFY showHistoryChanged)
    Q_PROPERTY(QString field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY fieldFocusedChanged)
    Q_PROPERTY(bool findFocused READ findFocused WRITE setFindFocused NOTIFY findFocusedChanged)
    // Degrees of the reload symbol's turn; grows by a whole turn per click on Reload.
    Q_PROPERTY(double refreshSpin READ refreshSpin NOTIFY refreshSpinChanged)
    // The search engine's name for the field's prompt.
    Q_PROPERTY(QString engineName READ engineName NOTIFY engineNameChanged)
    // The springs of the window's own motion: the reload symbol's turn, the address field's focus
    // ring, the find bar and the panels coming and going, the switch to and from the offline page.
    Q_PROPERTY(Spring turnSpring READ turnSpring CONSTANT)
    Q_PROPERTY(Spring focusSpring READ focusSpring CONSTANT)
    Q_PROPERTY(Spring barSpring READ barSpring CONSTANT)
    Q_PROPERTY(Spring networkSpring READ networkSpring CONSTANT)

public:
    explicit ExplorerWindow(QObject *parent = nullptr);
    ~ExplorerWindow() override;

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    BrowserServices *browser() const { return m_browser; }
    void setBrowser(BrowserServices *browser);
    QString windowKey() const { return m_windowKey; }
    void setWindowKey(const QString &key);
    FolderPickerCenter *folderPicker() const;
    void setFolderPicker(FolderPickerCenter *picker);
    ExplorerModel *model() const { return m_model; }
    BrowserTab *tab() const;
    bool isPrivate() const;
    bool dark() const;
    bool isFront() const { return m_isFront; }
    bool isMinimized() const { return m_isMinimized; }
    bool pageAcceptsInput() const { return m_pageAcceptsInput; }
    bool showDownloads() const { return m_showDownloads; }
    void setShowDownloads(bool value);
    bool showHistory() const { return m_showHistory; }
    void setShowHistory(bool value);
    QString field() const { return m_field; }
    void setField(const QString &value);
    bool fieldFocused() const { return m_fieldFocused; }
    void setFieldFocused(bool value);
    bool findFocused() const { return m_findFocused; }
    void setFindFocused(bool value);
    double refreshSpin() const { return m_refreshSpin; }
    QString engineName() const;
    static Spring turnSpring() { return {0.39, 0.75}; }
    static Spring focusSpring() { return {0.15, 1.0}; }
    static Spring barSpring() { return {0.2, 0.85}; }
    static Spring networkSpring() { return {0.16, 1.0}; }

    // The address as the field shows it while not edited, per the full-address preference.
    Q_INVOKABLE QString displayed(const QString &address) const;
    Q_INVOKABLE QString pageMark(bool isHome, const QString &address) const;
    Q_INVOKABLE int zoomPercent(double zoom) const;

    // The panels: opening one closes the other.
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void toggleDownloads();
    // Opens the address that another part of the system sent to Explorer.
    void handleRequest();

    // The address field.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void escape();

    // The window commands.
    Q_INVOKABLE void newTab();
    Q_INVOKABLE void newPrivateWindow();
    Q_INVOKABLE void reopenClosedTab();
    Q_INVOKABLE void duplicateTab();
    Q_INVOKABLE void copyLink();
    Q_INVOKABLE void home();
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void actualSize();
    Q_INVOKABLE void explorerSettings();
    // The toolbar's Reload or Stop button: stops a load, else turns the symbol and reloads.
    Q_INVOKABLE void reloadOrStop();
    Q_INVOKABLE void toggleFavorite();
    // The toolbar's Find button flips the bar; the key opens it or focuses its field.
    Q_INVOKABLE void toggleFind();
    Q_INVOKABLE void showFind();
    // The find bar's Close button and Escape: the bar goes and its query empties.
    Q_INVOKABLE void closeFind();
    Q_INVOKABLE void selectNextTab(int offset);
    // An address chosen on the start page or in the History panel: the current tab loads it.
    Q_INVOKABLE void openAddress(const QUrl &url);
    // Whether the Forward button is enabled.
    Q_INVOKABLE bool canGoForward() const;
    Q_INVOKABLE MenuItems menu();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void systemChanged();
    void browserChanged();
    void windowKeyChanged();
    void folderPickerChanged();
    void modelChanged();
    void tabChanged();
    void darkChanged();
    void isFrontChanged();
    void isMinimizedChanged();
    void pageAcceptsInputChanged();
    void showDownloadsChanged();
    void showHistoryChanged();
    void fieldChanged();
    void fieldFocusedChanged();
    void findFocusedChanged();
    void refreshSpinChanged();
    void engineNameChanged();

private:
    void attach();
    void detach();
    BrowserTab *currentTab() const;
    void followTab();
    void showShownAddress();
    void updateFront();
    void updateMinimized();
    void updateInputGate();
    void showStartPageOnRequest();
    void downloadsCountChanged();
    void setWindowVisible(bool visible);
    void hostFilePanels();

    QPointer<SystemState> m_system;
    QPointer<FolderPickerCenter> m_folderPicker;
    QPointer<BrowserServices> m_browser;
    QString m_windowKey;
    QPointer<ExplorerModel> m_model;
    QPointer<BrowserTab> m_followedTab;
    bool m_complete = false;
    bool m_isFront = false;
    bool m_isMinimized = false;
    bool m_pageAcceptsInput = false;
    bool m_showDownloads = false;
    bool m_showHistory = false;
    QString m_field;
    bool m_fieldFocused = false;
    bool m_findFocused = false;
    double m_refreshSpin = 0;
    int m_downloadCount = 0;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_tabConnections;
};
