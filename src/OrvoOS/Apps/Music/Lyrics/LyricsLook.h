#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The sums the lyrics views draw by: the size of type, the loading dots, the writers line and the
// fill of a word.
class Clock;
Q_MOC_INCLUDE("Core/Clock/Clock.h")

class LyricsLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static double fontSize(double width);
    // Seconds since 1 January 2001 (UTC) on the clock, which the loading dots pulse by, so that
    // every instance pulses in step.
    Q_INVOKABLE static double referenceSeconds(Clock *clock);
    // Opacity of loading dot `index` under a style of period, phaseStep, glow, dim and bright.
    Q_INVOKABLE static double waitingDotOpacity(int index, double seconds, const QVariantMap &style,
                                                bool reduceMotion);
    // The writers footer as styled text: the label in bold, then the names joined as the language
    // lists them; names are escaped, never read as markup.
    Q_INVOKABLE static QString writersLine(const QString &label, const QStringList &names,
                                           const QString &languageCode);
    // How much of a timed word is lit at `time`.
    Q_INVOKABLE static double wordFill(double start, double end, double time);
    Q_INVOKABLE static double pieceFill(double from, double to, double progress);
    // The wipe over a word: {edge, soft} in points.
    Q_INVOKABLE static QVariantMap wipe(double fill, double width);
};
