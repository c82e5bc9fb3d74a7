#pragma once

#include "Platform/Clipboard/PasteboardContent.h"

#include <QObject>

// The host's general pasteboard as the clipboard history sees it: a change count that moves on
// every change, whoever made it, a reading of what it holds, and a way to put content back.
class GeneralPasteboard : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual quint64 changeCount() const = 0;
    virtual PasteboardContent read(const PasteboardLimits &limits) const = 0;
    // Replaces the pasteboard's contents; the change count moves.
    virtual void write(const PasteboardContent &content) = 0;

Q_SIGNALS:
    // The change count moved.
    void changed();
};

// The system clipboard through QClipboard. Main thread.
class HostPasteboard final : public GeneralPasteboard
{
    Q_OBJECT

public:
    explicit HostPasteboard(QObject *parent = nullptr);

    quint64 changeCount() const override { return m_changeCount; }
    PasteboardContent read(const PasteboardLimits &limits) const override;
    void write(const PasteboardContent &content) override;

private:
    quint64 m_changeCount = 0;
};
