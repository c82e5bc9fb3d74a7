#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A PulseAudio server of the test's own, so that real sound is played and recorded without the
// host's sound server: its home, runtime folder and socket live in a private 0700 folder, it
// plays into a float null sink, and parec records that sink's monitor (Qt's PulseAudio backend
// hides monitors from QAudioSource). Ended by its process id when the object goes.
class PrivateSoundServer
{
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    // Starts the server with a null sink at the rate and channel count as its default, and waits
    // until it answers; false with the reason when it cannot.
    bool start(int sampleRate, int channels, QString *error);
    // What PULSE_SERVER names for clients of this server.
    QString address() const;

    // Starts recording the sink's monitor; false with the reason when parec does not start.
    bool startRecording(QString *error);
    // The first channel of everything recorded so far; reading it lets the event loop run.
    std::vector<float> recorded();

private:
    QProcessEnvironment environment() const;

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_recorder;
    QByteArray m_raw;
    int m_sampleRate = 0;
    int m_channels = 0;
};
