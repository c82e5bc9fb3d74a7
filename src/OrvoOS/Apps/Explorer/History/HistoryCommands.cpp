/*
 * Carries out the History panel's actions on the history it is given. Row actions take an id as
 * text and, where they need the entry's address or host, look it up afresh, so an id that has
 * since disappeared does nothing. Opening and closing are only requested through signals. Menu
 * rows call back into the same public methods, and clearing turns a range into a start time read
 * from a replaceable clock.
 */
#include "Apps/Explorer/History/HistoryCommands.h"

#include "Core/Clock/Clock.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Search/WebAddress.h"

#include <QClipboard>
#include <QGuiApplication>

HistoryCommands::HistoryCommands(QObject *parent)
    : QObject(parent)
{
}

void HistoryCommands::setHistory(BrowserHistory *history)
{
    if (assignChanged(m_history, history))
        Q_EMIT historyChanged();
}

void HistoryCommands::open(const QString &id)
{
    const std::optional<HistoryEntry> opened = entry(id);
    if (!opened)
        return;
    const QUrl url(opened->url, QUrl::StrictMode);
    // An address that is stored but may not be loaded ends here, with neither signal sent, so the
    // panel stays open.
    if (!WebAddress::hasLoadableScheme(url))
        return;
    Q_EMIT openRequested(url);
    Q_EMIT closeRequested();
}

void HistoryCommands::removeVisit(const QString &id)
{
    if (m_history)
        m_history->remove(QSet<QUuid>{QUuid::fromString(id)});
}

void HistoryCommands::removeSite(const QString &id)
{
    const std::optional<HistoryEntry> clicked = entry(id);
    // The ids are gathered into a set before anything is removed, so the list does not change
    // while it is being walked.
    if (clicked && m_history)
        m_history->remove(visitsOf(m_history->entries(), clicked->host()));
}

void HistoryCommands::copyLink(const QString &id)
{
    if (const std::optional<HistoryEntry> copied = entry(id)) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(copied->url);
    }
}

void HistoryCommands::clear(ClearRange range)
{
    if (m_history)
        m_history->clear(clearStart(range, now()));
}

// An unknown id gives an empty menu. The rows keep the id rather than the entry, so each action
// works on the history as it stands when chosen.
MenuItems HistoryCommands::rowMenu(const QString &id)
{
    const std::optional<HistoryEntry> row = entry(id);
    if (!row)
        return {};
    const QPointer<HistoryCommands> commands(this);
    // Binds a member function to this id. The guarded pointer makes a row harmless if the menu
    // outlives this object.
    const auto run = [commands, id](void (HistoryCommands::*action)(const QString &)) {
        return [commands, id, action] {
            if (commands)
                (commands.data()->*action)(id);
        };
    };
    MenuItem::ButtonOptions named;
    named.plainTitle = true;
    return MenuItems{MenuBuilder()
                         .add(MenuItem::button(QStringLiteral("Open"), run(&HistoryCommands::open)))
                         .add(MenuItem::button(QStringLiteral("Copy Link"), run(&HistoryCommands::copyLink)))
                         .add(MenuItem::separator())
                         .add(MenuItem::button(QStringLiteral("Remove from History"), run(&HistoryCommands::removeVisit)))
                         .add(MenuItem::button(LF(QStringLiteral("Remove All from %@"), {row->host()}),
                                               run(&HistoryCommands::removeSite), named))
                         .items()};
}

MenuItems HistoryCommands::clearMenu()
{
    const QPointer<HistoryCommands> commands(this);
    const auto clearing = [commands](ClearRange range) {
        return [commands, range] {
            if (commands)
                commands->clear(range);
        };
    };
    MenuItem::ButtonOptions all;
    // Decided when the menu is built; only the clear-all row depends on there being entries.
    all.enabled = m_history && !m_history->entries().isEmpty();
    return MenuItems{MenuBuilder()
                         .add(MenuItem::button(QStringLiteral("Clear the Last Hour"), clearing(ClearRange::lastHour)))
                         .add(MenuItem::button(QStringLiteral("Clear Today"), clearing(ClearRange::today)))
                         .add(MenuItem::button(QStringLiteral("Clear Today and Yesterday"),
                                               clearing(ClearRange::todayAndYesterday)))
                         .add(MenuItem::separator())
                         .add(MenuItem::button(QStringLiteral("Clear All History"), clearing(ClearRange::all), all))
                         .items()};
}

QSet<QUuid> HistoryCommands::visitsOf(const QList<HistoryEntry> &entries, const QString &site)
{
    QSet<QUuid> ids;
    for (const HistoryEntry &entry : entries) {
        // The comparison is exact, so a subdomain such as mail.example.com is left alone when
        // example.com is removed.
        if (entry.host() == site)
            ids.insert(entry.id);
    }
    return ids;
}

QDateTime HistoryCommands::clearStart(ClearRange range, const QDateTime &now)
{
    // Days are counted in local time, whatever zone the given moment is in. At 00:30 on 7 December
    // the last hour starts at 23:30 on the 6th, earlier than today's start at 00:00, so the
    // shorter-sounding range can reach further back.
    const QDate today = now.toLocalTime().date();
    switch (range) {
    case ClearRange::lastHour:
        return now.addSecs(-3600);
    case ClearRange::today:
        return today.startOfDay();
    case ClearRange::todayAndYesterday:
        return today.addDays(-1).startOfDay();
    case ClearRange::all:
        break;
    }
    return {};
}

// Walks the list and returns a copy, which stays usable after the history changes. No history, or
// no match, gives nothing.
std::optional<HistoryEntry> HistoryCommands::entry(const QString &id) const
{
    if (!m_history)
        return std::nullopt;
    const QUuid wanted = QUuid::fromString(id);
    for (const HistoryEntry &entry : m_history->entries()) {
        if (entry.id == wanted)
            return entry;
    }
    return std::nullopt;
}

QDateTime HistoryCommands::now()
{
    // A clock given explicitly wins, then the engine's, then the system time. The guarded pointer
    // falls back to the engine's clock once the given one is destroyed.
    if (m_givenClock)
        return m_givenClock->now();
    const Clock *clock = m_clock.of(this);
    return clock ? clock->now() : QDateTime::currentDateTime();
}

#include "moc_HistoryCommands.cpp"
