#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A notice file's text as LegalNotices::text() gives it, read on a thread of its own: the web
// engine's notices run to megabytes. Empty until the reading is done; each change of the file
// starts a new reading, and only the newest one's text is kept.
class NoticeReading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString file READ file WRITE setFile NOTIFY fileChanged)
    Q_PROPERTY(QString engineFrameworks READ engineFrameworks WRITE setEngineFrameworks NOTIFY engineFrameworksChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    using QObject::QObject;

    QString file() const { return m_file; }
    void setFile(const QString &file);
    QString engineFrameworks() const { return m_engineFrameworks; }
    void setEngineFrameworks(const QString &folder);
    QString text() const { return m_text; }

Q_SIGNALS:
    void fileChanged();
    void engineFrameworksChanged();
    void textChanged();

private:
    void read();
    void setText(const QString &text);

    QString m_file;
    QString m_engineFrameworks;
    QString m_text;
    quint64 m_generation = 0;
};
