#include "Platform/Clipboard/GeneralPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

HostPasteboard::HostPasteboard(QObject *parent)
    : GeneralPasteboard(parent)
{
    // The clipboard tells of every new owner, this process or another client.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++m_changeCount;
        Q_EMIT changed();
    });
}

PasteboardContent HostPasteboard::read(const PasteboardLimits &limits) const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? PasteboardReading::read(*data, limits) : PasteboardContent();
}

void HostPasteboard::write(const PasteboardContent &content)
{
    QGuiApplication::clipboard()->setMimeData(PasteboardReading::mimeData(content));
}

#include "moc_GeneralPasteboard.cpp"
