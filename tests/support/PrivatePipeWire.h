#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// A PipeWire server of the test's own, its runtime folder and socket in a private 0700 folder, so
// that its settings can be changed without touching the host's sound. Ended by its process id when
// the object goes.
class PrivatePipeWire
{
public:
    PrivatePipeWire() = default;
    ~PrivatePipeWire();
    PrivatePipeWire(const PrivatePipeWire &) = delete;
    PrivatePipeWire &operator=(const PrivatePipeWire &) = delete;

    // Starts the server and waits until its settings can be read; false with the reason when it
    // cannot.
    bool start(QString *error);
    // The environment in which PipeWire's clients reach this server.
    QProcessEnvironment environment() const;

    // A server setting as the tool reads it now; empty when it cannot. Blocks.
    QString setting(const QString &key) const;
    // Sets a server setting; false when the tool fails. Blocks.
    bool setSetting(const QString &key, const QString &value) const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};
