#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// Whether a body ended before the length its headers declared. Qt can finish a reply without an
// error when the server closes the connection early on a busy machine, so a cut-off body would
// otherwise pass as a whole one. Bodies sent in chunks or encoded are not counted: their declared
// length is not the body's.
bool bodyShorterThanDeclared(const QList<QPair<QByteArray, QByteArray>> &headers, qint64 bodyBytes);
