#pragma once

#include "Core/Qml/EngineSingleton.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SystemState;

// The download list's texts: sizes in the file style (decimal units chosen by magnitude) in the
// user's regional format, and the reach of the Downloads button's ring.
class DownloadFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DownloadFormats(QObject *parent = nullptr);

    // "512 bytes", "14 KB", "3.4 MB", "1.25 GB": kilobytes whole, megabytes to a tenth, larger
    // units to a hundredth.
    static QString byteCount(qint64 bytes, const QLocale &locale);
    // A running download: what arrived, and " of " the total when the total is known (1 or more).
    static QString sizeText(qint64 received, qint64 total, const QLocale &locale);
    // A finished download: the larger of what arrived and what was announced.
    static QString finishedText(qint64 received, qint64 total, const QLocale &locale);
    // The ring shows at least a short arc, so a download that has just begun is seen.
    static double ringEnd(double overallProgress);

    Q_INVOKABLE QString sizeText(qint64 received, qint64 total) const;
    Q_INVOKABLE QString finishedText(qint64 received, qint64 total) const;
    Q_INVOKABLE static double ringEndOf(double overallProgress) { return ringEnd(overallProgress); }

private:
    QLocale locale() const;

    mutable EngineService<SystemState> m_system{"SystemState"};
};
