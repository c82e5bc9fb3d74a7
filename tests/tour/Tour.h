#pragma once

#include <QDir>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QImage;
class QQuickWindow;

// Drives the running system through a list of named steps and writes a picture of each.
class Tour
{
public:
    struct Step {
        QString name;
        // Puts the system into the state to be pictured.
        std::function<void(Tour &)> action;
        // The state is ready to be pictured (checked until it holds or the step times out).
        std::function<bool()> ready = [] { return true; };
        // Time for animations to come to rest once ready.
        int settleMs = 700;
        // The part of the window to keep, in window coordinates; empty keeps all of it.
        std::function<QRectF()> crop = [] { return QRectF(); };
    };

    Tour(QQuickWindow *window, const QDir &output);

    // Runs every step in order; returns how many pictures were written.
    int run(const QList<Step> &steps);

    QQuickWindow *window() const { return m_window; }
    // Processes events for the given time on the real clock.
    static void pause(int ms);
    // Processes events until condition holds; false when it did not within timeoutMs.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000);
    // Writes a picture as "NN-name.png"; pictures are numbered in the order the tour takes them.
    bool save(const QImage &image, int number, const QString &name);

private:
    bool capture(const Step &step, int index);

    QQuickWindow *m_window;
    QDir m_output;
};
