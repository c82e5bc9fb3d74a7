#pragma once

#include "Core/Qml/EngineServices.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class DownloadItem;
class SystemState;

Q_MOC_INCLUDE("Model/Browser/DownloadItem.h")

// The download list's texts: sizes in the file style (decimal units chosen by magnitude) in the
// user's regional format, and the reach of the Downloads button's ring. Given an item, it follows
// the item's sizes.
class DownloadFormats : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString runningText READ runningText NOTIFY textsChanged)
    Q_PROPERTY(QString finishedText READ finishedText NOTIFY textsChanged)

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

    DownloadItem *item() const { return m_item; }
    void setItem(DownloadItem *item);
    // The item's texts, as sizeText and finishedText give them.
    QString runningText() const;
    QString finishedText() const;
    Q_INVOKABLE static double ringEndOf(double overallProgress) { return ringEnd(overallProgress); }

Q_SIGNALS:
    void itemChanged();
    void textsChanged();

private:
    QLocale locale() const;

    mutable EngineService<SystemState> m_system;
    QPointer<DownloadItem> m_item;
};
