#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class ExplorerWindow;

// The window commands that a browser window's toolbar, menu and keys share. Each acts on the
// window's current tab, looked up anew each time, and does nothing while the window has none.
class ExplorerCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a browser window")
    // Degrees of the reload symbol's turn; grows by a whole turn per click on Reload.
    Q_PROPERTY(double refreshSpin READ refreshSpin NOTIFY refreshSpinChanged)

public:
    explicit ExplorerCommands(ExplorerWindow &window);

    double refreshSpin() const { return m_refreshSpin; }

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
    Q_INVOKABLE void selectNextTab(int offset);
    // An address chosen on the start page or in the History panel: the current tab loads it.
    Q_INVOKABLE void openAddress(const QUrl &url);
    // Whether the Forward button is enabled.
    Q_INVOKABLE bool canGoForward() const;

Q_SIGNALS:
    void refreshSpinChanged();

private:
    ExplorerWindow &m_window;
    double m_refreshSpin = 0;
};
