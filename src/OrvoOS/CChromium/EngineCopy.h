#pragma once

#include <QByteArray>
#include <QString>

// A private copy of what an installed engine loads and runs: its library and, when it carries one,
// its helper program, which the engine starts for every page. The installation lies in a folder
// the user's programs can write to, so what was verified there at one moment is not what gets
// loaded later; the copy is. Each file, and the signed manifest, is opened once through the
// Frameworks folder without following a link; the bytes written to the copy are the bytes whose
// digest is checked against the manifest.
namespace EngineCopy {

inline const QString libraryName = QStringLiteral("libWebdeck.so");
inline const QString helperName = QStringLiteral("QtWebEngineProcess");

// Copies them from frameworks into target, an empty folder only this user can write to. False,
// with nothing left in target, when the manifest is not the key's, lists no library, or a copied
// file does not match its digest.
bool copyVerified(const QString &frameworks, const QByteArray &publicKey, const QString &target);

} // namespace EngineCopy
