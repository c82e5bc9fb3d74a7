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
class ExplorerCommands;
class ExplorerModel;
class ExplorerPanels;
class FindBarFocus;
class FolderPickerCenter;
class SystemState;

Q_MOC_INCLUDE("Model/Browser/BrowserServices.h")
Q_MOC_INCLUDE("Model/FilePanel/FolderPickerCenter.h")
Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerModel.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")
Q_MOC_INCLUDE("Apps/Explorer/Window/ExplorerCommands.h")
Q_MOC_INCLUDE("Apps/Explorer/Window/ExplorerPanels.h")
Q_MOC_INCLUDE("Apps/Explorer/Window/FindBarFocus.h")

// The state and commands of one browser window's view: which model it shows, whether it is the
// front window, whether its page may take input, the address field's text and focus; it owns its
// two panels, its find bar's focus and the window commands that its toolbar, menu and keys share.
// It opens addresses sent to Explorer (the Explorer app window only), shows the start page on
// request in the front window, opens the Downloads panel on a new download, shows its pages' file
// choosers in the file panel, and tells the model whether the window is visible.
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
    Q_PROPERTY(ExplorerPanels *panels READ panels CONSTANT)
    Q_PROPERTY(FindBarFocus *findBar READ findBar CONSTANT)
    Q_PROPERTY(ExplorerCommands *commands READ commands CONSTANT)
    Q_PROPERTY(QString field READ field WRITE setField NOTIFY fieldChanged)
    Q_PROPERTY(bool fieldFocused READ fieldFocused WRITE setFieldFocused NOTIFY fieldFocusedChanged)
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
    ExplorerPanels *panels() const { return m_panels; }
    FindBarFocus *findBar() const { return m_findBar; }
    ExplorerCommands *commands() const { return m_commands; }
    QString field() const { return m_field; }
    void setField(const QString &value);
    bool fieldFocused() const { return m_fieldFocused; }
    void setFieldFocused(bool value);
    QString engineName() const;
    static Spring turnSpring() { return {0.39, 0.75}; }
    static Spring focusSpring() { return {0.15, 1.0}; }
    static Spring barSpring() { return {0.2, 0.85}; }
    static Spring networkSpring() { return {0.16, 1.0}; }

    // The address as the field shows it while not edited, per the full-address preference.
    Q_INVOKABLE QString displayed(const QString &address) const;
    Q_INVOKABLE QString pageMark(bool isHome, const QString &address) const;
    Q_INVOKABLE int zoomPercent(double zoom) const;

    // Opens the address that another part of the system sent to Explorer.
    void handleRequest();

    // The address field.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void escape();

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
    void fieldChanged();
    void fieldFocusedChanged();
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
    QString m_field;
    bool m_fieldFocused = false;
    int m_downloadCount = 0;
    QList<QMetaObject::Connection> m_connections;
    QList<QMetaObject::Connection> m_tabConnections;
    ExplorerPanels *m_panels;
    FindBarFocus *m_findBar;
    ExplorerCommands *m_commands;
};
