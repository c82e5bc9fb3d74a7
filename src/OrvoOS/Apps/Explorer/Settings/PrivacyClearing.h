#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class BrowserServices;

Q_MOC_INCLUDE("Model/Browser/BrowserServices.h")

// Clearing the browsing history and the engine's website data for the Privacy pane. The history
// goes at once; the website data goes when the engine moves its normal pages to a fresh profile,
// which starts the engine if no page has. The outcome says what was removed: a clear that left
// the website data behind (no engine, an engine that did not start, an old profile that could not
// be removed) never reads as a full clear.
class PrivacyClearing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserServices *browser READ browser WRITE setBrowser NOTIFY browserChanged)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged)
    // "none" before the first clear ends, then "cleared", or "historyOnly" when the website data
    // stayed.
    Q_PROPERTY(QString outcome READ outcomeRaw NOTIFY outcomeChanged)

public:
    enum class Outcome { none, cleared, historyOnly };

    explicit PrivacyClearing(QObject *parent = nullptr);

    BrowserServices *browser() const { return m_browser; }
    void setBrowser(BrowserServices *browser);
    bool clearing() const { return m_clearing; }
    Outcome outcome() const { return m_outcome; }
    QString outcomeRaw() const;

    // Nothing while a clear is under way. The outcome follows on a later turn of the event loop.
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void browserChanged();
    void clearingChanged();
    void outcomeChanged();

private:
    void finish(bool websiteDataCleared);
    void setClearing(bool value);
    void setOutcome(Outcome value);

    QPointer<BrowserServices> m_browser;
    bool m_clearing = false;
    Outcome m_outcome = Outcome::none;
};
