#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

// The user's own wallpaper photos, decoded at reduced size: thumbnails are kept per path, the full
// picture only for the path and size asked for last. A photo of more than kMaxPixels is refused
// before anything is decoded, whatever its file size: formats such as PNG decode every pixel even
// when asked for a smaller picture. Only regular files are read, each within kReadLimit (see
// PhotoFile). Thread-safe; every decode belongs off the main thread.
namespace PhotoWallpapers {

// 256 MB as 32-bit pixels, the allocation limit of Qt's image readers.
constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
// No photo's file is larger than its pixels stored plainly.
constexpr qint64 kMaxFileBytes = kMaxPixels * 4;
// A file still reading after this is given up: the disk under it has stopped answering.
constexpr std::chrono::milliseconds kReadLimit{15000};

// Why a photo is not shown.
enum class Problem { unreadable, tooLarge, tooSlow };

// The problem of the last decode of `path`, none once one succeeded (or none was tried).
std::optional<Problem> problemOf(const QString &path);

// At most 480 pixels on the longer side; null when the file cannot be read (and then not kept),
// with the reason in `error` when given.
QImage thumb(const QString &path, QString *error = nullptr);
// Just large enough to cover `shown` (never enlarged); without a valid size, at most 3840 pixels on
// the longer side. Null when the file cannot be read, with the reason in `error` when given.
QImage image(const QString &path, const QSize &shown = QSize(), QString *error = nullptr);

// Tells, on the main thread, of each photo that could not be decoded, and of a photo that failed
// before and was decoded since.
class Failures : public QObject
{
    Q_OBJECT

public:
    static Failures &instance();

Q_SIGNALS:
    void failed(const QString &path);
    void recovered(const QString &path);

private:
    Failures() = default;
};

} // namespace PhotoWallpapers
