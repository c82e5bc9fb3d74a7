#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QTimer;

// A repeating timer that shares one clock with every running PaceTimer of the same interval, so
// that motions paced alike tick in the same turn of the event loop and the window draws them in
// one frame. Timers of their own would drift in and out of phase, and a window holding two of
// them would draw up to twice as often as either asks.
class PaceTimer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)

public:
    explicit PaceTimer(QObject *parent = nullptr);
    ~PaceTimer() override;

    int interval() const { return m_interval; }
    void setInterval(int interval);
    bool running() const { return m_running; }
    void setRunning(bool running);

Q_SIGNALS:
    void intervalChanged();
    void runningChanged();
    void triggered();

private:
    void join();
    void leave();

    int m_interval = 1000;
    bool m_running = false;
    QTimer *m_clock = nullptr;
};
