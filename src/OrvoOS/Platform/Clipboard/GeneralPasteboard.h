#pragma once

#include "Platform/Clipboard/PasteboardContent.h"

#include <QObject>

#include <functional>

// The host's general pasteboard as the clipboard history sees it: a change count that moves on
// every change, whoever made it, a reading of what it holds, and a way to put content back.
class GeneralPasteboard : public QObject
{
    Q_OBJECT

public:
    using Reply = std::function<void(PasteboardContent)>;
    using TextReply = std::function<void(const QString &)>;

    using QObject::QObject;

    virtual quint64 changeCount() const = 0;
    // Whether the pasteboard offers file URLs, told by the formats offered alone: no data is
    // fetched, so a menu can ask without waiting on another program. False until another
    // program's offer has been looked at.
    virtual bool offersFiles() const = 0;
    // Reads what the pasteboard holds without blocking the calling thread and answers on
    // context's thread, once; nothing is answered once context is gone. Content at hand may be
    // answered inside the call.
    virtual void read(const PasteboardLimits &limits, QObject *context, Reply reply) = 0;
    // The plain text a paste puts in, concealed or not, as far as the limits allow; empty when
    // there is none. Answered like read, and in the order asked.
    virtual void readText(const PasteboardLimits &limits, QObject *context, TextReply reply) = 0;
    // Replaces the pasteboard's contents; the change count moves.
    virtual void write(const PasteboardContent &content) = 0;

Q_SIGNALS:
    // The change count moved.
    void changed();
};

// The system clipboard through QClipboard, main thread. This process's own copy is read at once;
// another X client's is fetched within the limits on threads of the clipboard's own, which may
// wait seconds for an owner that never answers, and its formats are looked at there as soon as
// it is offered (XClipboard).
class HostPasteboard final : public GeneralPasteboard
{
    Q_OBJECT

public:
    explicit HostPasteboard(QObject *parent = nullptr);

    quint64 changeCount() const override { return m_changeCount; }
    bool offersFiles() const override { return m_offersFiles; }
    void read(const PasteboardLimits &limits, QObject *context, Reply reply) override;
    void readText(const PasteboardLimits &limits, QObject *context, TextReply reply) override;
    void write(const PasteboardContent &content) override;

private:
    void lookAtOffer();

    quint64 m_changeCount = 0;
    bool m_offersFiles = false;
};
