#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The browser's settings of the Privacy pane: whether pop-ups are blocked, whether visits go into
// the history, and whether the history is cleared on quitting. Every assignment writes all the
// browser's keys, also of an equal value; observers hear only of a change.
class PrivacyPrefs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the browser's settings")
    Q_PROPERTY(bool saveHistory READ saveHistory WRITE setSaveHistory NOTIFY saveHistoryChanged)
    Q_PROPERTY(bool blockPopups READ blockPopups WRITE setBlockPopups NOTIFY blockPopupsChanged)
    Q_PROPERTY(bool clearHistoryOnQuit READ clearHistoryOnQuit WRITE setClearHistoryOnQuit NOTIFY clearHistoryOnQuitChanged)

public:
    // save writes every key of the browser's settings.
    PrivacyPrefs(std::function<void()> save, QObject *parent);

    bool saveHistory() const { return m_saveHistory; }
    void setSaveHistory(bool value);
    bool blockPopups() const { return m_blockPopups; }
    void setBlockPopups(bool value);
    bool clearHistoryOnQuit() const { return m_clearHistoryOnQuit; }
    void setClearHistoryOnQuit(bool value);

Q_SIGNALS:
    void saveHistoryChanged();
    void blockPopupsChanged();
    void clearHistoryOnQuitChanged();

private:
    friend class BrowserPrefs;
    void assign(bool &field, bool value, void (PrivacyPrefs::*signal)());

    std::function<void()> m_save;
    bool m_saveHistory = true;
    bool m_blockPopups = true;
    bool m_clearHistoryOnQuit = false;
};
