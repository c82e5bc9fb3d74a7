#pragma once

#include <QLocale>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Preferences;

// What About says of the computer the system runs on, and the byte counts Settings shows.
class HostFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The host's name; "Computer" when it has none.
    Q_INVOKABLE static QString hostName();
    // The distribution's name as os-release gives it.
    Q_INVOKABLE static QString systemName();
    // Physical memory in the memory style of the user's formats.
    Q_INVOKABLE static QString memory(Preferences *preferences);
    Q_INVOKABLE static QString fileBytes(Preferences *preferences, qint64 bytes);
    // The host disk's name as Files shows it: its root volume's label, else "Computer".
    Q_INVOKABLE static QString diskName();
    // The used share of a volume, 0 to 1; a total of 0 counts as 1 byte.
    Q_INVOKABLE static double usedShare(qint64 total, qint64 free);

    // Files count in powers of 1000, as Files shows them; memory in powers of 1024, whole units.
    static QString fileStyle(qint64 bytes, const QLocale &locale);
    static QString memoryStyle(qint64 bytes, const QLocale &locale);
    static qint64 physicalMemory();
};
