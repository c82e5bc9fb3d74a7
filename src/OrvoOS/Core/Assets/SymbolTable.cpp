#include "Core/Assets/SymbolTable.h"

#include "Core/Assets/ResourceBundle.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QStandardPaths>
#include <QSvgRenderer>

namespace SymbolTable {

namespace {

// Theme icons are given by their path under the theme's "scalable" folder; "=" marks our own SVG.
const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> entries = {
        {"xmark", "ui/window-close"},
        {"xmark.circle.fill", "="},
        {"minus", "actions/list-remove"},
        {"plus", "actions/list-add"},
        {"plus.circle.fill", "="},
        {"minus.circle.fill", "="},
        {"checkmark", "actions/object-select"},
        {"checkmark.circle.fill", "emblems/emblem-ok"},
        {"checkmark.seal.fill", "emblems/emblem-default"},
        {"chevron.left", "="},
        {"chevron.right", "="},
        {"chevron.up", "="},
        {"chevron.down", "="},
        {"chevron.up.chevron.down", "="},
        {"magnifyingglass", "actions/system-search"},
        {"magnifyingglass.circle.fill", "="},
        {"ellipsis", "actions/view-more-horizontal"},
        {"trash", "places/user-trash"},
        {"trash.slash", "="},
        {"folder", "places/folder"},
        {"folder.fill", "="},
        {"doc", "mimetypes/text-x-generic"},
        {"doc.text.fill", "mimetypes/x-office-document"},
        {"doc.on.clipboard", "actions/edit-paste"},
        {"list.clipboard", "actions/edit-paste"},
        {"arrow.down.circle", "="},
        {"arrow.down.circle.fill", "="},
        {"arrow.up.right", "="},
        {"arrow.clockwise", "actions/view-refresh"},
        {"arrow.clockwise.circle.fill", "actions/view-refresh"},
        {"arrow.triangle.2.circlepath", "emblems/emblem-synchronizing"},
        {"arrow.up.left.and.arrow.down.right", "actions/view-fullscreen"},
        {"music.note", "mimetypes/audio-x-generic"},
        {"music.note.list", "="},
        {"music.mic", "devices/audio-input-microphone"},
        {"photo", "mimetypes/image-x-generic"},
        {"photo.fill", "mimetypes/image-x-generic"},
        {"photo.badge.plus", "actions/insert-image"},
        {"film", "mimetypes/video-x-generic"},
        {"menubar.dock.rectangle", "places/user-desktop"},
        {"dock.rectangle", "places/user-desktop"},
        {"macwindow", "ui/focus-windows"},
        {"square.grid.2x2", "actions/view-app-grid"},
        {"square.on.square", "actions/edit-copy"},
        {"square.stack", "actions/view-continuous"},
        {"plus.rectangle.on.rectangle", "ui/window-new"},
        {"rectangle.split.2x1", "actions/view-dual"},
        {"square.and.arrow.up", "="},
        {"internaldrive", "devices/drive-harddisk"},
        {"internaldrive.fill", "devices/drive-harddisk"},
        {"externaldrive.fill", "devices/drive-harddisk-system"},
        {"laptopcomputer", "devices/computer"},
        {"tag", "="},
        {"battery.0percent", "status/battery-level-0"},
        {"battery.25percent", "status/battery-level-20"},
        {"battery.50percent", "status/battery-level-50"},
        {"battery.75percent", "status/battery-level-70"},
        {"battery.100percent", "status/battery-level-100"},
        {"battery.100percent.bolt", "status/battery-level-100-charged"},
        {"powerplug.fill", "devices/ac-adapter"},
        {"wifi", "status/network-wireless-signal-excellent"},
        {"wifi.slash", "status/network-wireless-disabled"},
        {"wifi.exclamationmark", "status/network-wireless-no-route"},
        {"network", "places/network-workgroup"},
        {"network.slash", "status/network-offline"},
        {"globe", "legacy/web-browser"},
        {"safari", "="},
        {"safari.fill", "="},
        {"lock.fill", "status/channel-secure"},
        {"lock.trianglebadge.exclamationmark", "status/channel-insecure"},
        {"exclamationmark.triangle", "status/dialog-warning"},
        {"exclamationmark.triangle.fill", "="},
        // The mark alone, laid under the triangle so that the mark can take a colour of its own.
        {"exclamationmark.triangle.fill.mark", "="},
        {"exclamationmark.circle", "="},
        {"info.circle", "="},
        {"info.circle.fill", "="},
        {"heart", "="},
        {"heart.fill", "emotes/emote-love"},
        {"star", "status/non-starred"},
        {"star.fill", "status/starred"},
        {"star.slash", "="},
        {"sparkles", "="},
        {"list.bullet", "actions/view-list-bullet"},
        {"switch.2", "="},
        {"gearshape", "emblems/emblem-system"},
        {"gearshape.fill", "emblems/emblem-system"},
        {"gearshape.2", "emblems/emblem-system"},
        {"gear.badge", "emblems/emblem-system"},
        {"hammer", "categories/applications-engineering"},
        {"clock", "legacy/preferences-system-time"},
        {"clock.fill", "legacy/preferences-system-time"},
        {"clock.arrow.circlepath", "actions/document-open-recent"},
        {"calendar", "mimetypes/x-office-calendar"},
        {"bookmark", "places/user-bookmarks"},
        {"envelope", "status/mail-unread"},
        {"quote.bubble", "actions/chat-message-new"},
        {"play.fill", "actions/media-playback-start"},
        {"pause.fill", "actions/media-playback-pause"},
        {"forward.fill", "actions/media-seek-forward"},
        {"backward.fill", "actions/media-seek-backward"},
        {"shuffle", "status/media-playlist-shuffle"},
        {"repeat", "status/media-playlist-repeat"},
        {"repeat.1", "status/media-playlist-repeat-song"},
        {"speaker.fill", "status/audio-volume-low"},
        {"speaker.slash.fill", "status/audio-volume-muted"},
        {"speaker.wave.2", "status/audio-volume-medium"},
        {"speaker.wave.2.fill", "status/audio-volume-medium"},
        {"speaker.wave.3.fill", "status/audio-volume-high"},
        {"sun.max", "status/weather-clear"},
        {"sun.max.fill", "status/weather-clear"},
        {"sun.horizon.fill", "status/daytime-sunrise"},
        {"moon.stars.fill", "status/weather-clear-night"},
        {"circle.lefthalf.filled", "="},
        {"cloud", "status/weather-overcast"},
        {"cloud.fill", "status/weather-overcast"},
        {"icloud.fill", "status/weather-overcast"},
        {"cloud.sun.fill", "status/weather-few-clouds"},
        {"cloud.moon.fill", "status/weather-few-clouds-night"},
        {"cloud.rain.fill", "status/weather-showers"},
        {"cloud.drizzle.fill", "status/weather-showers-scattered"},
        {"cloud.snow.fill", "status/weather-snow"},
        {"cloud.fog.fill", "status/weather-fog"},
        {"cloud.bolt.rain.fill", "status/weather-storm"},
        {"bell.badge", "legacy/preferences-system-notifications"},
        {"bell.badge.fill", "legacy/preferences-system-notifications"},
        {"hand.raised", "legacy/preferences-system-privacy"},
        {"hand.raised.fill", "legacy/preferences-system-privacy"},
        {"location.fill", "status/location-services-active"},
        {"location.slash", "status/location-services-disabled"},
        {"person.crop.circle.fill", "status/avatar-default"},
        {"person.2.fill", "legacy/system-users"},
        {"person.2.crop.square.stack", "legacy/system-users"},
        {"person.2.crop.square.stack.fill", "legacy/system-users"},
        {"gamecontroller", "devices/input-gaming"},
        {"gamecontroller.fill", "devices/input-gaming"},
        {"equal.square.fill", "="},
        {"highlighter", "actions/document-edit"},
        {"bold", "actions/format-text-bold"},
        {"italic", "actions/format-text-italic"},
        {"underline", "actions/format-text-underline"},
        {"strikethrough", "actions/format-text-strikethrough"},
        {"text.alignleft", "actions/format-justify-left"},
        {"text.aligncenter", "actions/format-justify-center"},
        {"text.alignright", "actions/format-justify-right"},
        {"text.justify", "actions/format-justify-fill"},
    };
    return entries;
}

QString themeFile(const QString &relative)
{
    const QString inTheme = QStringLiteral("icons/Adwaita/scalable/") + relative + QStringLiteral("-symbolic.svg");
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, inTheme);
    if (!found.isEmpty())
        return found;
    const QString system = QStringLiteral("/usr/share/") + inTheme;
    return QFileInfo(system).isFile() ? system : QString();
}

QMutex g_lock;

} // namespace

QStringList names()
{
    QStringList all = table().keys();
    all.sort();
    return all;
}

QString filePath(const QString &name)
{
    const auto found = table().constFind(name);
    if (found == table().constEnd())
        return QString();
    if (*found == QLatin1String("=")) {
        const QString own = ResourceBundle::file(QStringLiteral("Symbols/") + name + QStringLiteral(".svg"));
        return QFileInfo(own).isFile() ? own : QString();
    }
    return themeFile(*found);
}

QImage render(const QString &name, int pixels, const QColor &colour)
{
    if (pixels <= 0)
        return QImage();
    const QString key = name + QLatin1Char('@') + QString::number(pixels) + QLatin1Char('#') + colour.name(QColor::HexArgb);
    static QHash<QString, QImage> rendered;
    {
        QMutexLocker lock(&g_lock);
        const auto found = rendered.constFind(key);
        if (found != rendered.constEnd())
            return *found;
    }
    const QString path = filePath(name);
    if (path.isEmpty())
        return QImage();
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return QImage();
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QSizeF shape = svg.viewBoxF().size();
    if (shape.isEmpty())
        shape = QSizeF(16, 16);
    shape.scale(pixels, pixels, Qt::KeepAspectRatio);
    svg.render(&p, QRectF((pixels - shape.width()) / 2, (pixels - shape.height()) / 2, shape.width(), shape.height()));
    // Symbolic icons are one-colour shapes: recolour every pixel, keeping its coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    p.end();
    QMutexLocker lock(&g_lock);
    rendered.insert(key, image);
    return image;
}

} // namespace SymbolTable
