#pragma once

#include <QString>

class QDBusConnection;

// Asks the desktop's file manager (org.freedesktop.FileManager1 on the session bus) to show a
// folder or file selected. Does not wait for an answer; with no file manager nothing happens.
void revealInFileManager(QDBusConnection bus, const QString &path);
