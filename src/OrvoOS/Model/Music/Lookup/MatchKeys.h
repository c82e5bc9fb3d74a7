#pragma once

#include <QString>
#include <QStringList>

// How every lookup and lyrics source compares titles and artist names. Pure and safe on any
// thread.
namespace MusicLookup {

// The comparison form of a text: Traditional Chinese made Simplified, case, accents and width
// folded, and only letters, marks and digits kept. "Rêve d'Été (Live)" gives "revedetelive".
QString matchKey(const QString &text);
// Substring containment of match keys, under which no key contains the empty key.
bool keyContains(const QString &key, const QString &part);
// Two artist names agree when their keys are equal or either contains the other.
bool artistsAgree(const QString &a, const QString &b);
// The title, then without featured artists in brackets, then also without version notes; one to
// three distinct non-empty texts, the most reduced last.
QStringList titleVariants(const QString &title);
// djb2 over Unicode scalars in wrapping 64-bit arithmetic: the same on every run and machine.
quint64 stableHash(const QString &text);

} // namespace MusicLookup
