#pragma once

#include <QQuickAsyncImageProvider>
#include <QThreadPool>

// Serves artwork files (song covers, artist photos) to QML as "image://covers/…", with the ids
// of the "assets" provider. Qt Quick decodes the pictures of a synchronous provider one at a time
// on a single loader thread, so one huge cover held every other cover of a list blank. Here covers
// decode on threads of their own, and a file over kLargeBytes on a further thread of its own, so a
// huge one never holds the others.
class CoverImageProvider final : public QQuickAsyncImageProvider
{
public:
    static constexpr qint64 kLargeBytes = 4 * 1024 * 1024;

    CoverImageProvider();
    ~CoverImageProvider() override;

    static QString providerId();

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QThreadPool m_covers;
    QThreadPool m_large;
};
