#pragma once

#include <QDir>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>

class QImage;
class QQuickItem;
class QQuickWindow;

// Drives the running system through a list of named steps and writes a picture of each. A picture
// is written only when the scene shows what the step claims and has come to rest; a step for which
// that never happens fails the tour with its name.
class Tour
{
public:
    struct Step {
        QString name;
        // Puts the system into the state to be pictured; none pictures the state the last step left.
        std::function<void(Tour &)> action = {};
        // What the picture claims to show. The step waits for it, and checks it again on the
        // settled frame before writing it.
        std::function<bool()> shows = [] { return true; };
        // The picture waits until two frames a moment apart are alike; a step that pictures
        // motion on purpose turns this off.
        bool settles = true;
        // The part of the window to keep, in window coordinates; empty keeps all of it.
        std::function<QRectF()> crop = [] { return QRectF(); };
        // Another window of the program to picture instead, such as one of the host's alerts.
        std::function<QQuickWindow *()> target = {};
    };

    Tour(QQuickWindow *window, const QDir &output);

    // Runs every step in order, numbering their pictures on from firstNumber; returns how many
    // pictures were written.
    int run(const QList<Step> &steps, int firstNumber);

    QQuickWindow *window() const { return m_window; }
    // Processes events for the given time on the real clock.
    static void pause(int ms);
    // How long a wait gives a loaded machine: the first page of the web engine, started while
    // every other test runs too, can take half a minute.
    static constexpr int kWaitMs = 60000;

    // Processes events until condition holds; false when it did not within timeoutMs.
    static bool waitFor(const std::function<bool()> &condition, int timeoutMs = kWaitMs);
    // Writes a picture as "NN-name.png"; pictures are numbered in the order the tour takes them.
    bool save(const QImage &image, int number, const QString &name);

    // Whether the item is shown at rest: visible, fully opaque and at its natural scale, as are all
    // the items it lies in. A fade or a zoom still running shows as less than that.
    static bool atRest(const QQuickItem *item);

private:
    // The window's picture, cut to the step's crop.
    QImage grab(const Step &step) const;
    // Grabs until two frames a moment apart are alike; a null image when they never were.
    QImage settledPicture(const Step &step) const;

    QQuickWindow *m_window;
    QDir m_output;
};
