#pragma once

#include "Platform/Secrets/SessionStore.h"

#include <QThreadPool>

// The session token in a file when the host has no keyring: ".calderwick-session" in a folder
// made 0700 when missing. The file never exists wider than 0600: a new one is created exclusively
// under a private name at 0600, written, and renamed over the old; a link is never followed. The
// disk is touched on a worker thread of the store's own, one operation at a time.
class FileSessionStore final : public SessionStore
{
    Q_OBJECT

public:
    // The file in the system's support folder.
    static QString standardPath();
    // A token file larger than this is not a token.
    static constexpr qint64 kMaxBytes = 64 * 1024;

    explicit FileSessionStore(const QString &path, QObject *parent = nullptr);
    ~FileSessionStore() override;

    Kind kind() const override { return Kind::file; }
    void load(const QObject *context, Loaded done) override;
    void save(const QString &token) override;
    void clear() override;

    // The same steps on the calling thread, for the worker and for tests. read trims white space
    // and line breaks; an empty, unreadable, oversized or non-regular file reads as none.
    static std::optional<QString> read(const QString &path);
    static bool write(const QString &path, const QString &token);
    static bool remove(const QString &path);

private:
    QString m_path;
    QThreadPool m_worker;
};
