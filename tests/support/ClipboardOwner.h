#pragma once

#include <QByteArray>
#include <QList>

class QProcess;

// Another X client that owns the clipboard and never sends what it holds: the test program started
// again, speaking X itself. It answers which formats it offers when it offers any (else it answers
// nothing at all), tells every request it gets on its standard output as a line
// "request <target> <property>", and ends when another client takes the clipboard.
namespace ClipboardOwner {

// Runs the owner when the program was started as one (main's first step); false otherwise.
bool runIfAsked(int argc, char **argv, int &exitCode);
// Starts the owner offering these formats, none for an owner that answers nothing, and waits until
// it owns the clipboard.
bool start(QProcess &owner, const QList<QByteArray> &offered);
// Asks the owner for its formats into a property of this name, from a connection of its own,
// without waiting for an answer. Every request an X client made before this one reaches the owner
// first, so once the owner has told of it, it has told of those.
void mark(const QByteArray &property);

} // namespace ClipboardOwner
