#pragma once

#include <QObject>
#include <QString>

// The offer of a new version, shown by the alert window and answered there (or by a test)
// whenever the user gets to it: asking never waits. A new offer replaces one not yet answered.
class UpdateAlert : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY offerChanged)
    // The informative text: the versions, then the release notes after a blank line.
    Q_PROPERTY(QString text READ text NOTIFY offerChanged)
    // Whether the check box for automatic updates starts ticked.
    Q_PROPERTY(bool automatic READ automatic NOTIFY offerChanged)

public:
    enum class Choice { install, later, skip };
    Q_ENUM(Choice)

    using QObject::QObject;

    bool isShown() const { return m_shown; }
    QString text() const { return m_text; }
    bool automatic() const { return m_automatic; }

    void offer(const QString &text, bool automatic);
    // Ends the offer; automatic is the check box's state. Nothing happens when none is shown.
    Q_INVOKABLE void answer(UpdateAlert::Choice choice, bool automatic);

Q_SIGNALS:
    void offerChanged();
    void answered(UpdateAlert::Choice choice, bool automatic);

private:
    bool m_shown = false;
    QString m_text;
    bool m_automatic = true;
};
