/*
 * Keeps the X11 clipboard in a second process, so a test can meet an owner other than itself.
 * start() runs the test's own executable again with kArgument, and runIfAsked(), given that
 * child's arguments, recognises it and enters own(). From there the two talk over the child's
 * standard output: one line "owned", then one "request" line per conversion asked of it. mark()
 * sends a request of its own, whose property name the test can look for among those lines.
 */
#include "ClipboardOwner.h"

#include <QCoreApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ClipboardOwner {

namespace {

const char kArgument[] = "--own-the-clipboard";

// Creates the atom if the server doesn't have it yet; XCB_ATOM_NONE when no reply comes.
xcb_atom_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

QByteArray atomName(xcb_connection_t *connection, xcb_atom_t value)
{
    xcb_get_atom_name_reply_t *reply = xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, value), nullptr);
    // The name in the reply has no terminating zero, so its length must be passed along.
    const QByteArray name = reply ? QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply)) : QByteArray();
    std::free(reply);
    return name;
}

// X11 selections are owned and requested by windows, so each side needs one; this one is
// input-only and never mapped, so nothing appears on screen.
xcb_window_t window(xcb_connection_t *connection, int screenIndex)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenIndex; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t made = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, made, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    return made;
}

// Holds the clipboard until another client takes it or the connection breaks, then returns 0; 1
// when it never got it. Only TARGETS is answered, and only if names were offered. Other requests
// are just printed, which leaves the requestor waiting.
int own(const QList<QByteArray> &offeredNames)
{
    int screenIndex = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_window_t owner = window(connection, screenIndex);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    std::vector<xcb_atom_t> offered{targets};
    for (const QByteArray &name : offeredNames)
        offered.push_back(atom(connection, name));
    xcb_set_selection_owner(connection, owner, clipboard, XCB_CURRENT_TIME);
    // Taking a selection has no reply of its own, so ownership is confirmed by asking the server
    // who holds it.
    xcb_get_selection_owner_reply_t *reply
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    const bool owned = reply && reply->owner == owner;
    std::free(reply);
    if (!owned)
        return 1;
    std::puts("owned");
    // Standard output is a pipe here and would be buffered; without the flush start() would wait
    // in vain for the line.
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (type == XCB_SELECTION_REQUEST) {
            std::printf("request %s %s\n", atomName(connection, request->target).constData(),
                        atomName(connection, request->property).constData());
            std::fflush(stdout);
        }
        if (type == XCB_SELECTION_REQUEST && request->target == targets && !offeredNames.isEmpty()) {
            // The property has to be filled before the notification, which tells the requestor to
            // read it. The list starts with TARGETS itself, so one offered name makes two atoms.
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                                XCB_ATOM_ATOM, 32, uint32_t(offered.size()), offered.data());
            xcb_selection_notify_event_t notify = {};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = request->property;
            xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&notify));
            xcb_flush(connection);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}

} // namespace

bool runIfAsked(int argc, char **argv, int &exitCode)
{
    // Without the argument exitCode stays untouched and the caller carries on as the normal test
    // program.
    if (argc < 2 || std::strcmp(argv[1], kArgument) != 0)
        return false;
    QList<QByteArray> offered;
    for (int i = 2; i < argc; ++i)
        offered.append(argv[i]);
    exitCode = own(offered);
    return true;
}

bool start(QProcess &owner, const QList<QByteArray> &offered)
{
    QStringList arguments{QString::fromLatin1(kArgument)};
    for (const QByteArray &format : offered)
        arguments.append(QString::fromLatin1(format));
    owner.start(QCoreApplication::applicationFilePath(), arguments);
    // A loaded machine can take many seconds to start a process.
    return owner.waitForReadyRead(30000) && owner.readLine().trimmed() == "owned";
}

// Asks for TARGETS into the named property, so a running own() prints "request TARGETS" and that
// name. The answer is not waited for.
void mark(const QByteArray &property)
{
    int screenIndex = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenIndex);
    if (!xcb_connection_has_error(connection)) {
        xcb_convert_selection(connection, window(connection, screenIndex), atom(connection, "CLIPBOARD"),
                              atom(connection, "TARGETS"), atom(connection, property), XCB_CURRENT_TIME);
        // The request must reach the server before the connection goes.
        xcb_get_input_focus_reply_t *sync = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
        std::free(sync);
    }
    xcb_disconnect(connection);
}

} // namespace ClipboardOwner
