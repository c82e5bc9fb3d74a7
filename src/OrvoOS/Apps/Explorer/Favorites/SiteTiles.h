#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The lettered tiles that stand for sites on the start page and in the History panel: a colour
// hashed from the site, so one host keeps its colour on every launch, and the name's first
// character.
class SiteTiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // (h × 31 + scalar) mod 360 over the key's Unicode scalars: 0 to 359; 0 for an empty key.
    Q_INVOKABLE static int hue(const QString &key);
    // The host of an address that parses with one; the text itself otherwise.
    Q_INVOKABLE static QString siteKey(const QString &address);
    // The first character as a person sees it (a whole emoji sequence), in upper case; empty for
    // an empty text.
    Q_INVOKABLE static QString initial(const QString &text);
    // Spreads the wobble phases of the tiles: (s × 31 + scalar) mod 997 over the id's upper-case
    // text with hyphens.
    static int wobbleSeed(const QUuid &id);
    Q_INVOKABLE static int wobbleSeedOf(const QString &id) { return wobbleSeed(QUuid::fromString(id)); }
};
