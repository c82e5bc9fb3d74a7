#pragma once

#include "Core/Clock/Clock.h"
#include "Platform/Clipboard/PasteboardContent.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QImage>
#include <QUuid>

#include <functional>

class GeneralPasteboard;

// The last things put on the general pasteboard while the system runs, newest first: read 0.5 s
// after the pasteboard tells of a change, when its change count moved, so an idle pasteboard
// costs nothing; one read at a time, off the main thread where it waits. At most 40
// entries and at most byteBudget bytes of content; equal texts and equal file lists are kept
// once, images never compared. Content that a password manager marks as concealed or transient
// is never kept. In memory only. Main thread.
class ClipboardHistory : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool panelOpen READ panelOpen WRITE setPanelOpen NOTIFY panelOpenChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    struct Entry
    {
        QUuid id;
        QDateTime date;
        PasteboardContent content;
        // Counted once when recorded, a long text on a worker: what the panel shows under a
        // text; -1 until counted.
        qsizetype characters = 0;
        // A small picture of an image entry, made off the main thread; null until then, and for
        // images too large to decode.
        QImage thumbnail = {};
    };

    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        // "text", "image" or "files".
        KindRole,
        TextRole,
        // The panel's two lines: the title, and the detail before the time ("12 characters",
        // "640×480", "File"); subtitle adds " · " and the time of day.
        // At most titleLength characters: the panel shows two lines.
        TitleRole,
        DetailRole,
        SubtitleRole,
        DateRole,
        ImageSizeRole,
        FileUrlsRole,
        HasThumbnailRole,
    };

    static constexpr int maxEntries = 40;
    static constexpr qint64 byteBudget = 96 * 1024 * 1024;
    static constexpr qint64 pollIntervalMs = 500;
    static constexpr int thumbnailSide = 128;
    static constexpr qsizetype titleLength = 300;

    // Takes the pasteboard's change count now, so what it holds already is never recorded, and
    // polls 0.5 s after each change from then on.
    ClipboardHistory(GeneralPasteboard &pasteboard, Clock &clock, QObject *parent = nullptr);

    // How the subtitle writes the time of day of a copy; the host's short time without one.
    void setTimeText(std::function<QString(const QDateTime &)> timeText) { m_timeText = std::move(timeText); }

    bool panelOpen() const { return m_panelOpen; }
    void setPanelOpen(bool open);

    const QList<Entry> &entries() const { return m_entries; }
    QImage thumbnail(const QUuid &id) const;
    // Entries by their id's text, as the entryId role gives it.
    Q_INVOKABLE void remove(const QString &id) { remove(QUuid::fromString(id)); }
    Q_INVOKABLE void restore(const QString &id) { restore(QUuid::fromString(id)); }

    // Reads the pasteboard when its change count moved and records what the read answers.
    void poll();
    void remove(const QUuid &id);
    Q_INVOKABLE void clear();
    // Puts the entry's content back on the pasteboard; the next poll records it as new.
    void restore(const QUuid &id);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The panel's title and detail for a content (see the roles), in the interface language.
    static QString titleFor(const PasteboardContent &content);
    static QString detailFor(const PasteboardContent &content, qsizetype characters);

Q_SIGNALS:
    void panelOpenChanged();
    void countChanged();

private:
    void record(PasteboardContent content);
    void removeRows(int first, int last);
    void makeThumbnail(const Entry &entry);
    void countCharacters(const Entry &entry);
    int rowOf(const QUuid &id) const;

    GeneralPasteboard &m_pasteboard;
    Clock &m_clock;
    QList<Entry> m_entries;
    bool m_panelOpen = false;
    quint64 m_lastChange = 0;
    bool m_reading = false;
    Scheduled m_pendingPoll;
    std::function<QString(const QDateTime &)> m_timeText;
};
