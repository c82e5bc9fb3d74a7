#include "Platform/Clipboard/XClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace XClipboard {

namespace {

template <typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Owned<T> owned(T *pointer)
{
    return Owned<T>(pointer, &std::free);
}

// The clipboard as a requestor window on a connection of its own sees it. A transfer given up
// midway ends with the connection: the window goes, and the owner's next write to it fails.
class Selection
{
public:
    Selection()
    {
        int screenIndex = 0;
        m_connection = xcb_connect(nullptr, &screenIndex);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenIndex && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        m_clipboard = atom("CLIPBOARD");
        m_incremental = atom("INCR");
        m_property = atom("ORVO_SELECTION");
        m_open = m_clipboard != XCB_ATOM_NONE && m_incremental != XCB_ATOM_NONE && m_property != XCB_ATOM_NONE;
    }

    ~Selection() { xcb_disconnect(m_connection); }

    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;

    bool isOpen() const { return m_open; }

    // The names of the formats the owner offers.
    QList<QByteArray> targets()
    {
        const std::optional<QByteArray> list = fetch("TARGETS", 64 * 1024);
        if (!list)
            return {};
        const auto *atoms = reinterpret_cast<const xcb_atom_t *>(list->constData());
        const qsizetype count = list->size() / qsizetype(sizeof(xcb_atom_t));
        std::vector<xcb_get_atom_name_cookie_t> cookies;
        for (qsizetype i = 0; i < count; ++i)
            cookies.push_back(xcb_get_atom_name(m_connection, atoms[i]));
        QList<QByteArray> names;
        for (const xcb_get_atom_name_cookie_t cookie : cookies) {
            const auto reply = owned(xcb_get_atom_name_reply(m_connection, cookie, nullptr));
            if (reply)
                names.append(QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get())));
        }
        return names;
    }

    // The clipboard's bytes in that format; none when the owner refuses or falls silent, and when
    // they are more than cap, in which case no more than cap is transferred.
    std::optional<QByteArray> fetch(const QByteArray &target, qsizetype cap)
    {
        const xcb_atom_t format = m_open ? atom(target) : xcb_atom_t(XCB_ATOM_NONE);
        if (format == XCB_ATOM_NONE)
            return std::nullopt;
        xcb_delete_property(m_connection, m_window, m_property);
        xcb_convert_selection(m_connection, m_window, m_clipboard, format, m_property, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
        const auto notified = waitFor([this](const xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
                return false;
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            return notify->requestor == m_window && notify->selection == m_clipboard;
        });
        if (!notified || reinterpret_cast<const xcb_selection_notify_event_t *>(notified.get())->property == XCB_ATOM_NONE)
            return std::nullopt;
        const auto first = take(cap);
        if (!first)
            return std::nullopt;
        if (first->type != m_incremental)
            return bytes(*first);
        return incremental(*first, cap);
    }

private:
    // An incremental transfer: the owner writes a chunk each time the last one is taken, and an
    // empty one at the end. Its announcement carries a lower bound of the size.
    std::optional<QByteArray> incremental(xcb_get_property_reply_t &announcement, qsizetype cap)
    {
        if (xcb_get_property_value_length(&announcement) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(&announcement)) > quint64(cap))
            return std::nullopt;
        QByteArray data;
        for (;;) {
            const auto written = waitFor([this](const xcb_generic_event_t *event) {
                if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
                return notify->window == m_window && notify->atom == m_property
                    && notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!written)
                return std::nullopt;
            const auto chunk = take(cap - data.size());
            if (!chunk)
                return std::nullopt;
            if (xcb_get_property_value_length(chunk.get()) == 0)
                return data;
            data.append(bytes(*chunk));
        }
    }

    // Takes the property off the window; none for a value of more than cap bytes, of which no
    // more than one unit past cap is read.
    Owned<xcb_get_property_reply_t> take(qsizetype cap)
    {
        const auto units = uint32_t(cap / 4 + 1);
        auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 1, m_window, m_property, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
            nullptr));
        if (reply && (reply->bytes_after > 0 || xcb_get_property_value_length(reply.get()) > cap))
            return owned<xcb_get_property_reply_t>(nullptr);
        return reply;
    }

    static QByteArray bytes(xcb_get_property_reply_t &reply)
    {
        return QByteArray(static_cast<const char *>(xcb_get_property_value(&reply)), xcb_get_property_value_length(&reply));
    }

    xcb_atom_t atom(const QByteArray &name)
    {
        const auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The first event that matches, or none once the owner has been silent for the idle timeout
    // or the connection broke.
    template <typename Match>
    Owned<xcb_generic_event_t> waitFor(Match match)
    {
        const auto deadline = std::chrono::steady_clock::now() + idleTimeout;
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                auto kept = owned(event);
                if (match(event))
                    return kept;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (xcb_connection_has_error(m_connection) || left.count() <= 0)
                return owned<xcb_generic_event_t>(nullptr);
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&socket, 1, int(left.count()));
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_incremental = XCB_ATOM_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    bool m_open = false;
};

// The text formats an owner may offer, in the order they are asked for; STRING is Latin-1.
const QList<QByteArray> kTextTargets = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "STRING"};

// The clipboard's formats by their mime names, each fetched when first asked for and no further
// than the limit of its kind.
class SelectionData final : public QMimeData
{
public:
    SelectionData(Selection &selection, const PasteboardLimits &limits)
        : m_selection(selection)
        , m_limits(limits)
        , m_targets(selection.targets())
    {
    }

    QStringList formats() const override
    {
        QStringList names;
        for (const QByteArray &target : m_targets)
            names.append(QString::fromLatin1(target));
        if (textTarget() && !names.contains(QLatin1String("text/plain")))
            names.append(QStringLiteral("text/plain"));
        return names;
    }

    bool hasFormat(const QString &mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType) const override
    {
        if (const auto known = m_fetched.constFind(mimeType); known != m_fetched.cend())
            return *known;
        QVariant value;
        if (mimeType == QLatin1String("text/plain")) {
            if (const std::optional<QByteArray> target = textTarget()) {
                if (const std::optional<QByteArray> bytes = m_selection.fetch(*target, textBytes()))
                    value = *target == "STRING" ? QString::fromLatin1(*bytes).toUtf8() : *bytes;
            }
        } else if (const QByteArray target = mimeType.toLatin1(); m_targets.contains(target)) {
            const bool image = target.startsWith("image/");
            if (const std::optional<QByteArray> bytes = m_selection.fetch(target, image ? m_limits.maxImageBytes : textBytes()))
                value = *bytes;
        }
        m_fetched.insert(mimeType, value);
        return value;
    }

private:
    std::optional<QByteArray> textTarget() const
    {
        for (const QByteArray &target : kTextTargets) {
            if (m_targets.contains(target))
                return target;
        }
        return std::nullopt;
    }

    // UTF-8 takes at most three bytes for each UTF-16 unit of the text it becomes.
    qsizetype textBytes() const { return m_limits.maxTextCharacters * 3; }

    Selection &m_selection;
    PasteboardLimits m_limits;
    QList<QByteArray> m_targets;
    mutable QHash<QString, QVariant> m_fetched;
};

} // namespace

PasteboardContent read(const PasteboardLimits &limits)
{
    Selection selection;
    if (!selection.isOpen())
        return {};
    const SelectionData data(selection, limits);
    return PasteboardReading::read(data, limits);
}

Text readText(const PasteboardLimits &limits, bool withHtml)
{
    Selection selection;
    if (!selection.isOpen())
        return {};
    const SelectionData data(selection, limits);
    Text text;
    if (withHtml && data.hasHtml())
        text.html = data.html();
    if (text.html.isEmpty() && data.hasText())
        text.plain = data.text();
    return text;
}

bool heldElsewhere(const QClipboard &clipboard)
{
    return !clipboard.ownsClipboard() && QGuiApplication::platformName() == QLatin1String("xcb");
}

QList<QByteArray> offered()
{
    Selection selection;
    return selection.isOpen() ? selection.targets() : QList<QByteArray>();
}

} // namespace XClipboard
