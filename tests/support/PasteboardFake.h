#pragma once

#include "Platform/Clipboard/GeneralPasteboard.h"

#include <QMimeData>

#include <memory>

// A pasteboard that holds mime data set by the test; reading goes through the same rules as the
// host's. Every set or write moves the change count.
class PasteboardFake final : public GeneralPasteboard
{
    Q_OBJECT

public:
    using GeneralPasteboard::GeneralPasteboard;

    quint64 changeCount() const override { return m_changeCount; }
    bool offersFiles() const override { return content().kind == PasteboardContent::Kind::files; }
    void read(const PasteboardLimits &limits, QObject *, Reply reply) override
    {
        ++m_reads;
        reply(content(limits));
    }
    void readText(const PasteboardLimits &, QObject *, TextReply reply) override
    {
        reply(m_data && m_data->hasText() ? m_data->text() : QString());
    }
    PasteboardContent content(const PasteboardLimits &limits = {}) const
    {
        return m_data ? PasteboardReading::read(*m_data, limits) : PasteboardContent();
    }
    void write(const PasteboardContent &content) override { set(PasteboardReading::mimeData(content)); }

    // Takes ownership.
    void set(QMimeData *data)
    {
        m_data.reset(data);
        ++m_changeCount;
        Q_EMIT changed();
    }
    void setText(const QString &text)
    {
        auto *data = new QMimeData;
        data->setText(text);
        set(data);
    }
    int reads() const { return m_reads; }

private:
    std::unique_ptr<QMimeData> m_data;
    quint64 m_changeCount = 0;
    int m_reads = 0;
};
