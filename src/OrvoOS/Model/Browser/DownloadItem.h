#pragma once

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One download of the list. Moves from downloading to exactly one of finished, failed or
// cancelled; a cancelled item ignores a later failure. Setters notify only on change.
class DownloadItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the download list")
    Q_PROPERTY(QString itemId READ idText CONSTANT)
    Q_PROPERTY(QString filename READ filename NOTIFY filenameChanged)
    Q_PROPERTY(QUrl destination READ destination NOTIFY destinationChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(qint64 receivedBytes READ receivedBytes NOTIFY receivedBytesChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY totalBytesChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    // The failure's text (an English key shown through L), empty unless failed.
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY stateChanged)

public:
    enum class State { downloading, finished, failed, cancelled };
    Q_ENUM(State)

    explicit DownloadItem(const QString &filename, QObject *parent = nullptr);

    QUuid id() const { return m_id; }
    QString idText() const { return m_id.toString(QUuid::WithoutBraces); }
    QString filename() const { return m_filename; }
    void setFilename(const QString &value);
    QUrl destination() const { return m_destination; }
    void setDestination(const QUrl &value);
    // 0 to 1; a value that is no number counts as 0.
    double progress() const { return m_progress; }
    void setProgress(double value);
    qint64 receivedBytes() const { return m_receivedBytes; }
    void setReceivedBytes(qint64 value);
    // Below 1 when unknown.
    qint64 totalBytes() const { return m_totalBytes; }
    void setTotalBytes(qint64 value);
    State state() const { return m_state; }
    QString failureMessage() const { return m_failureMessage; }
    void setState(State state, const QString &failureMessage = QString());

    // What stops the transfer; given when the item begins.
    std::function<void()> cancelTransfer;
    // Where the engine writes the file until it is complete, under a hidden name of its own;
    // empty once the file has its name, or has gone.
    QString partial;

Q_SIGNALS:
    void filenameChanged();
    void destinationChanged();
    void progressChanged();
    void receivedBytesChanged();
    void totalBytesChanged();
    void stateChanged();

private:
    QUuid m_id = QUuid::createUuid();
    QString m_filename;
    QUrl m_destination;
    double m_progress = 0;
    qint64 m_receivedBytes = 0;
    qint64 m_totalBytes = 0;
    State m_state = State::downloading;
    QString m_failureMessage;
};
