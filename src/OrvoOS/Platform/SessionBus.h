#pragma once

#include <QByteArray>
#include <QString>

// With no session bus in the environment, libdbus launches a bus of its own at the first
// connection (X11 autolaunch), and a keyring daemon follows on it once a secret is asked for; both
// outlive the program. The program keeps to the session bus its environment gives and otherwise
// runs without one: the account session then goes to its private file.
namespace SessionBus {

// The session bus address to run with: `given` when set, empty when the user's bus socket in
// `runtimeDir` is there for libdbus to find, else an address that never connects.
QByteArray addressFor(const QByteArray &given, const QString &runtimeDir);

// Applies addressFor() to this process's environment, before anything connects to the bus.
void keepToTheGivenBus();

} // namespace SessionBus
