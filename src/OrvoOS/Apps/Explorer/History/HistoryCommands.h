#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Menus/MenuItem.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Clock;

// What the History panel does with the history: opening an entry, removing one visit or every
// visit of a site, copying an address, each row's menu and the Clear History menu. Entries are
// named by the text of their id.
class HistoryCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserHistory *history READ history WRITE setHistory NOTIFY historyChanged)

public:
    enum class ClearRange { lastHour, today, todayAndYesterday, all };

    explicit HistoryCommands(QObject *parent = nullptr);

    // Reads the time from this clock rather than its engine's.
    void use(Clock &clock) { m_givenClock = &clock; }

    BrowserHistory *history() const { return m_history; }
    void setHistory(BrowserHistory *history);

    // Asks for the entry's address to be opened and the panel closed, when the address parses and
    // is one stored addresses may open; otherwise nothing happens.
    Q_INVOKABLE void open(const QString &id);
    Q_INVOKABLE void removeVisit(const QString &id);
    // Every visit of the entry's site in the whole history, found or not by the search.
    Q_INVOKABLE void removeSite(const QString &id);
    Q_INVOKABLE void copyLink(const QString &id);
    void clear(ClearRange range);
    Q_INVOKABLE MenuItems rowMenu(const QString &id);
    Q_INVOKABLE MenuItems clearMenu();

    // The ids of the entries whose site (host without one leading "www.") is exactly the site.
    static QSet<QUuid> visitsOf(const QList<HistoryEntry> &entries, const QString &site);
    // The moment a clear starts at; invalid (everything) for all.
    static QDateTime clearStart(ClearRange range, const QDateTime &now);

Q_SIGNALS:
    void historyChanged();
    void openRequested(const QUrl &address);
    void closeRequested();

private:
    std::optional<HistoryEntry> entry(const QString &id) const;
    QDateTime now();

    QPointer<BrowserHistory> m_history;
    EngineService<Clock> m_clock;
    QPointer<Clock> m_givenClock;
};
